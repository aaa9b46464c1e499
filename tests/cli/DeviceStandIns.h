#pragma once

// The devices the vantor-cli suites talk to: the collection-unit stand-in behind a
// pseudo-terminal, and a terminal where nobody answers.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantor::test {

// A running `vantor-emu KIND ARGS` (the collection unit unless another kind is named),
// stopped when it goes out of scope (it ends when its standard input closes; a kill
// makes sure).
class Emulator {
public:
    explicit Emulator(const QStringList& args, const QString& kind = QStringLiteral("cu")) {
        process_.start(QStringLiteral(VANTOR_EMU_PATH), QStringList{kind} + args);
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        pty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Emulator() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    const QString& pty() const { return pty_; }

private:
    QProcess process_;
    QString pty_;
};

// A pseudo-terminal with nothing behind it.
class SilentTerminal {
public:
    SilentTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        if (const char* name = ::ptsname(master_)) path_ = QString::fromLocal8Bit(name);
    }
    ~SilentTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    SilentTerminal(const SilentTerminal&) = delete;
    SilentTerminal& operator=(const SilentTerminal&) = delete;

    const QString& path() const { return path_; }

private:
    int master_ = -1;
    QString path_;
};

}  // namespace vantor::test
