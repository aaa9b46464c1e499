/*
 * Maps the program's dialogs to help contexts by their class, and shows the matching help topic
 * when F1 is pressed in one of them. The filter sees every key press of the application. It finds
 * the top-level window of the widget that got the key and asks DialogHelpContext, which walks that
 * window's class chain through the table. A context that is found goes to RunHelpCommand and the
 * key is consumed; otherwise the key goes on as usual.
 */
#include "app/DialogHelp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstring>

#include "app/AppCommands.h"

namespace vantor {

namespace {

// The dialogs' numbers, which the help table maps to topics.
struct DialogNumber {
    const char* className;
    int context;
};

// The names are compared with QMetaObject::className, which includes the namespace, so each entry
// must match the class's full name exactly. A name that does not match simply gives 0.
constexpr DialogNumber kDialogNumbers[] = {
    {"vantor::AverageReadingsDialog", 244},
    {"vantor::AnnotateDialog", 471},
    {"vantor::ArchiveDialog", 472},
    {"vantor::ChannelSelectionDialog", 476},
    {"vantor::CommsDialog", 478},
    {"vantor::TimeDialog", 491},
    {"vantor::WhichTypeDialog", 517},
    {"vantor::WhichUnitsDialog", 519},
    {"vantor::MissingRecordsDialog", 588},
    {"vantor::AlarmListDialog", 470},
    {"vantor::AutomaticReadingDialog", 474},
    {"vantor::BitCalibrationDialog", 475},
    {"vantor::ArchiveProgressWindow", 479},
    // A set-up sheet opens on its general page.
    {"vantor::RecorderSetupSheetDialog", 484},
    {"vantor::PasswordDialog", 485},
    {"vantor::CuSetupSheetDialog", 487},
    {"vantor::GraphScalingDialog", 488},
    {"vantor::PrinterSimulationWindow", 492},
    {"vantor::TransmitterTypeDialog", 551},
    {"vantor::Pt100OffsetsDialog", 552},
    {"vantor::ServiceProvidersDialog", 580},
    {"vantor::RenumberDialog", 584},
    {"vantor::ClearListDialog", 589},
    {"vantor::SummaryDialog", 494},
};

}  // namespace

int DialogHelpContext(const QObject* dialog) {
    // The walk goes from the most derived class up through superClass, so a subclass of a listed
    // dialog gets its base's number. The first match, at the most derived level, wins. A null
    // object gives 0.
    for (const QMetaObject* meta = dialog != nullptr ? dialog->metaObject() : nullptr;
         meta != nullptr; meta = meta->superClass()) {
        for (const DialogNumber& entry : kDialogNumbers)
            if (std::strcmp(meta->className(), entry.className) == 0) return entry.context;
    }
    return 0;
}

bool DialogHelpFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // F1 arrives at the focused child, such as a line edit, so its top-level window is the dialog
    // to look up. A watched object that is not a widget gives null, and so 0.
    QWidget* dialog = widget != nullptr ? widget->window() : nullptr;
    const int context = DialogHelpContext(dialog);
    // A window with no context leaves F1 unhandled, so other handlers still receive it.
    if (context == 0) return QObject::eventFilter(watched, event);
    RunHelpCommand(dialog, context);
    return true;
}

}  // namespace vantor
