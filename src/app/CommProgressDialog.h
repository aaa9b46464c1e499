#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string_view>

#include "comms/SessionView.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantor {

// The communications window of one conversation: its title, the status items, the
// progress bar, the retry controls (shown while the unit is being tried again), the
// port status and Cancel. The conversation runs on the GUI thread and calls
// pollCancel() at every wait, which lets the window paint and hear the Cancel button.
//
// The window is application-modal while it is shown: during a conversation nothing
// else of the program takes input, so no second command can start under it. Key
// presses are not acted on (Escape does not close it); only the Cancel button ends
// the conversation.
class CommProgressDialog final : public QDialog, public SessionView {
    Q_OBJECT
public:
    explicit CommProgressDialog(QWidget* parent = nullptr);

    // --- SessionView -----------------------------------------------------------
    void setTitle(std::string_view title) override;
    void setItemText(int item, std::string_view text) override;
    void setProgress(int percent) override;
    void showRetryControls(bool shown) override;
    void setPortStatus(std::string_view text) override;
    bool pollCancel() override;
    // The conversation is over: the window is hidden.
    void sessionEnded() override;
    void beep(int times) override;

    // Where the port status goes besides the window (the main window's status bar).
    void setPortStatusSink(std::function<void(const QString&)> sink) {
        portStatusSink_ = std::move(sink);
    }

    // What the window shows, for the tests and for accessibility tools.
    QString itemText(int item) const;
    QString portStatus() const;
    int progress() const;
    bool retryControlsShown() const;
    QPushButton* cancelButton() const { return cancel_; }
    // Cancel was clicked during this conversation.
    bool cancelClicked() const { return cancelClicked_; }

protected:
    void reject() override;  // Escape and the close box: ignored
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* labelOf(int item) const;

    QLabel* status_;
    QLabel* portName_;
    QLabel* connection_;
    QLabel* packets_;
    QLabel* portStatus_;
    QLabel* retry_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancelPending_ = false;  // clicked, not yet reported by pollCancel
    bool cancelClicked_ = false;
    std::function<void(const QString&)> portStatusSink_;
};

}  // namespace vantor
