#pragma once

#include <functional>
#include <string>

class QWidget;

namespace vantor {

struct CommContext;
class Logger;
class Sensor;
class SensorGroup;
class User;

// What the pages of the collection-unit set-up sheet ask of the sheet that holds them:
// the unit being set up, the station's transmitter list, the transmitter the pages
// share, and switching between pages. The transmitter page exists only while there is
// a transmitter to show.
class CuSheetHost {
public:
    virtual ~CuSheetHost() = default;

    virtual Logger& unit() = 0;
    // The station's transmitter list ("vt.sen").
    virtual SensorGroup& transmitters() = 0;
    virtual User& user() = 0;
    // The program's "Operational Mode" is the test mode.
    virtual bool testMode() const = 0;
    // A live PC recording is being started (no Advanced page, no printer).
    virtual bool liveRecording() const = 0;
    // The folder of "vt.sen", "vt.bsn" and the test set-up files.
    virtual const std::string& appDirectory() const = 0;

    // The transmitter shared by the search page, the general page's list and the
    // transmitter page; null when none is chosen.
    virtual Sensor* currentTransmitter() = 0;
    virtual void setCurrentTransmitter(Sensor* sensor) = 0;
    // The transmitter page's transmitter: adds the page when it is missing (the current
    // transmitter set when there is none); null removes the page and both references.
    virtual void ShowTransmitter(Sensor* sensor) = 0;
    // Brings the transmitter page (when present) or the first page to the front.
    virtual void showTransmitterPage() = 0;
    virtual void showFirstPage() = 0;

    // What a conversation with the collection unit needs (the search page opens the
    // link itself while searching); null when the sheet has no link to offer.
    virtual CommContext* comm() = 0;
};

// What a page of the sheet is told besides being shown: it comes to the front, it is
// asked before it leaves (false keeps it in front: a check failed and the user was
// told), and the sheet closes (a search still running is stopped). Every page of the
// sheet is a QWidget that also derives from this.
class CuSheetPage {
public:
    virtual ~CuSheetPage() = default;
    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    virtual void OnSheetClosing() {}
};

// Makes one page of the sheet (owned by `parent`).
using CuSheetPageFactory = std::function<QWidget*(CuSheetHost& sheet, QWidget* parent)>;

}  // namespace vantor
