#pragma once

#include <QObject>

namespace vantor {

// The help context (dialog number) of one of the program's dialogs, found by its
// class; 0 for a widget that has none.
int DialogHelpContext(const QObject* dialog);

// F1 pressed while a dialog of the program is open shows that dialog's help topic.
// Installed on the application by the main window.
class DialogHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vantor
