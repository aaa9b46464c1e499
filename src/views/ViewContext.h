#pragma once

#include <QFont>
#include <functional>
#include <string>

namespace vantor {

class Logdata;
struct Settings;
class User;

// What the document's views take from the running program: the data font, the
// settings they read (record numbers, colours), the user, and the program's reactions
// to what a view does.
struct ViewContext {
    QFont font;
    Settings* settings = nullptr;
    User* user = nullptr;
    // The user acknowledged the alarms of a document (its title): the station alarm
    // log stamps them.
    std::function<void(const std::string& title)> acknowledgeFile;
    // A view changed the document's window or cursor: the other frames' status and the
    // summary follow.
    std::function<void()> documentMoved;
    // The document's "&Annotate" command on the record the views point at (a right click).
    std::function<void(Logdata&)> annotate;
    // Text for the main window's status-bar read-out pane, about a document's reading
    // (the pane is cleared when that document closes).
    std::function<void(const Logdata&, const std::string&)> statusText;
};

}  // namespace vantor
