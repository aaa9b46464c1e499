#pragma once

#include <array>
#include <string>

#include "model/Logger.h"

namespace vantor {

// The unit's own texts, in the order they follow the channel descriptions in the text
// blocks: the order the unit keeps them in, for reading them and for setting them up.
inline constexpr std::array<std::string Logger::*, 7> kCuUnitTexts{
    &Logger::projectName,   &Logger::operatorName, &Logger::callNumber, &Logger::unitPhone,
    &Logger::serviceNumber, &Logger::modemInit,    &Logger::extraPort,
};

}  // namespace vantor
