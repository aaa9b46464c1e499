#pragma once

#include <span>
#include <string_view>

#include "monitoring/paging/PageAlarm.h"

namespace vantor {

// A message service offered in the service-provider list: the number the modem dials,
// the protocol it speaks, and the prefix its recipients need in front of their number.
struct ServiceProvider {
    std::string_view name;
    std::string_view number;
    MessageService service;
    std::string_view recipientPrefix;
};

// The list, grouped by protocol (ASCII, then TAP, then UCP). The entries are
// examples to be replaced by the services of the site's country.
std::span<const ServiceProvider> ServiceProviders();

}  // namespace vantor
