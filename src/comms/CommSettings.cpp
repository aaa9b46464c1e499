#include "comms/CommSettings.h"

#include "base/StoredNumber.h"
#include "shell/Settings.h"

namespace vantor {

CommSettings CommSettingsOf(const Settings& s) {
    CommSettings c;
    c.cuPort = s.cuPort;
    c.xbPort = s.xbPort;
    c.xcPort = s.xcPort;
    c.modemPort = s.modemPort;
    c.linkKind = fromStoredNumber<ConnectionKind>(s.comType);
    c.modemInitialisation = s.modemInitialisation;
    // Automatic mode depends on the automatic-reading setting, whoever starts the
    // conversation.
    c.automaticMode = s.autoReadEnabled;
    c.readPartOnly = s.readPartOnly != 0;
    c.readXReadings = s.readXReadings;
    return c;
}

}  // namespace vantor
