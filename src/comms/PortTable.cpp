#include "comms/PortTable.h"

#include <stdexcept>

namespace vantor {

PortTable::Slot& PortTable::slot(int comNumber) {
    // Slot 0 exists but is never handed out by a conversation; a number outside the
    // table is a caller's fault, never a reason to touch memory past it.
    if (comNumber < 0 || comNumber >= kSlots)
        throw std::out_of_range("COM number outside the port table");
    return slots_[static_cast<std::size_t>(comNumber)];
}

}  // namespace vantor
