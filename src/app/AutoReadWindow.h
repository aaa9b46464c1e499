#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "comms/SessionView.h"

class QLabel;
class QPushButton;

namespace vantor {

// "Vantor AutoRead": the window of a connection kept open for units that call in, with
// a status line and Cancel. It only shows: the connection, its timers and what Cancel
// does belong to the station, which hands the window to the connection as its View.
class AutoReadWindow : public QWidget {
    Q_OBJECT

public:
    // What the connection's conversation shows goes to the window's status line. The
    // connection owns its View; the window goes with it.
    class View final : public SessionView {
    public:
        explicit View(AutoReadWindow* window) : window_(window) {}
        ~View() override;
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        AutoReadWindow* window() const { return window_; }

        void setTitle(std::string_view) override {}
        void setItemText(int item, std::string_view text) override;
        void setProgress(int) override {}
        void showRetryControls(bool) override {}
        void setPortStatus(std::string_view) override {}
        // Cancel is the station's question, not an abort of the conversation.
        bool pollCancel() override { return false; }

    private:
        QPointer<AutoReadWindow> window_;
    };

    explicit AutoReadWindow(QWidget* parent = nullptr);

    // Cancel: asks the connection to stop (its question and the password); true when
    // it agreed, and the window then closes. Unset, Cancel only closes.
    std::function<bool()> cancelRequested;
    bool Cancel();

    QLabel* statusLine() const { return status_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // Closing the window is Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // The connection may be dropped while its Cancel runs: the window then goes once
    // the click is over.
    bool inCancel_ = false;
    bool agreed_ = false;
};

}  // namespace vantor
