/*
 * Runs one unit-type set-up with demonstration mode switched on around it. It asks for the type
 * only when the last requested one is not a unit type; a cancelled question skips the set-up but
 * still turns the mode off.
 */
#include "shell/DemoSetUp.h"

namespace vantor {

namespace {

bool isUnitType(UnitType type) {
    return type == UnitType::XB || type == UnitType::XC || type == UnitType::CollectionUnit ||
           type == UnitType::LivePC;
}

}  // namespace

void DemoSetUp(DemoSetUpHost& host, UnitType requestedLast) {
    host.setDemonstrationMode(true);
    std::optional<UnitType> type = requestedLast;
    if (!isUnitType(requestedLast)) type = host.askUnitType(requestedLast);
    if (type) host.setUp(*type);
    host.setDemonstrationMode(false);
}

}  // namespace vantor
