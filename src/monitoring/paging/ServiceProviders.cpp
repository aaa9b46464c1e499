/*
 * Keeps the service-provider list in static storage and hands it out as a span over that storage,
 * so every caller sees the same entries in the order written.
 */
#include "monitoring/paging/ServiceProviders.h"

#include <array>

namespace vantor {

namespace {

// The element type and count are deduced from the initializers, so an entry is added just by
// writing it here.
constexpr std::array kProviders{
    ServiceProvider{"Example ASCII service", "0000 000 001", MessageService::Ascii, ""},
    ServiceProvider{"Example ASCII service with prefix", "0000 000 002", MessageService::Ascii,
                    "s"},
    ServiceProvider{"Example TAP service", "0000 000 011", MessageService::Tap, ""},
    ServiceProvider{"Example TAP pager service", "0000 000 012", MessageService::Tap, ""},
    ServiceProvider{"Example UCP service", "0000 000 021", MessageService::Ucp, ""},
    ServiceProvider{"Example UCP mobile service", "0000 000 022", MessageService::Ucp, ""},
};

}  // namespace

std::span<const ServiceProvider> ServiceProviders() {
    return kProviders;
}

}  // namespace vantor
