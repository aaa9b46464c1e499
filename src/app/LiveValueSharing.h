#pragma once

namespace vantor {

class CMainFrame;

// "Share &Live Values": the live values of the live recordings are offered to other
// programs (the D-Bus service, and the MQTT broker when one is configured).
void RunShareLiveValuesCommand(CMainFrame& frame);
// Whether the values are shared (the command's check mark).
bool LiveValuesShared(const CMainFrame& frame);
// At start-up, when the "DDE data" setting asks for it.
void ShareLiveValuesAtStartup(CMainFrame& frame);

}  // namespace vantor
