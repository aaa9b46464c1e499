#include "app/ProgramIcon.h"

#include <QString>

// The resources of a static library are registered by hand: nothing else refers to
// them, and the linker would leave them out. Outside any namespace, as the macro needs.
static void registerProgramResources() {
    Q_INIT_RESOURCE(vantor);
}

namespace vantor {

QIcon ProgramIcon() {
    registerProgramResources();
    return QIcon(QStringLiteral(":/icons/vantor.png"));
}

}  // namespace vantor
