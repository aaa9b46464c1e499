#include "app/LiveValueSharing.h"

#include "app/CMainFrame.h"

namespace vantor {

void RunShareLiveValuesCommand(CMainFrame&) {}

bool LiveValuesShared(const CMainFrame&) {
    return false;
}

void ShareLiveValuesAtStartup(CMainFrame&) {}

}  // namespace vantor
