#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/User.h"

namespace vantor::test {

// A main window over an in-memory settings store and a temporary App Directory,
// telling the user through a RecordingUser (answers No unless told).
class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() : GuiFixture(false) {}
    explicit GuiFixture(bool userAnswers) : user(userAnswers), app(store, dir.path().toStdString(), user, clock) {
        app.LoadState();
        frame = std::make_unique<CMainFrame>(app);
        frame->resize(1000, 700);
        frame->show();
    }

    QTemporaryDir dir;
    MemoryStore store;
    RecordingUser user;
    FixedClock clock{1'700'000'000};
    CMonitorApp app;
    std::unique_ptr<CMainFrame> frame;
};

// Answers the modal dialogs that open while it lives: each one is handed to `answer`
// (which closes it) as soon as it shows. Counts what it answered.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == last_) return;
            last_ = modal;
            ++answered;
            answer_(modal);
        });
        timer_.start(10);
    }
    int answered = 0;

private:
    std::function<void(QWidget*)> answer_;
    QPointer<QWidget> last_;  // a dialog at the address of a gone one is new
    QTimer timer_;
};

}  // namespace vantor::test
