#pragma once

// A mosquitto broker of a test's own on a free port of 127.0.0.1 (no system broker is
// assumed), and a reader of what it keeps with mosquitto_sub.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace vantor::test {

class TestBroker {
public:
    using Retained = QMap<QString, QByteArray>;  // MQTT topic -> retained text

    // The programs; empty when not installed.
    static QString brokerProgram() {
        const QString found = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
        if (!found.isEmpty()) return found;
        return QFile::exists(QStringLiteral("/usr/sbin/mosquitto"))
                   ? QStringLiteral("/usr/sbin/mosquitto")
                   : QString();
    }
    static QString subscriberProgram() {
        return QStandardPaths::findExecutable(QStringLiteral("mosquitto_sub"));
    }
    static bool installed() { return !brokerProgram().isEmpty() && !subscriberProgram().isEmpty(); }

    // A port nothing listens on now: the system picks it for a socket bound to port 0.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    TestBroker() : port_(freePort()) {}
    ~TestBroker() { stop(); }

    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    int port() const { return port_; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port_); }

    // From the next start on, only this user is let in (the reader logs in as it).
    bool requireLogin(const QString& user, const QString& password) {
        const QString file = dir_.filePath(QStringLiteral("passwords"));
        const int made =
            QProcess::execute(QStringLiteral("mosquitto_passwd"),
                              {QStringLiteral("-b"), QStringLiteral("-c"), file, user, password});
        if (made != 0) return false;
        login_ = {QStringLiteral("-u"), user, QStringLiteral("-P"), password};
        access_ = QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(file);
        return true;
    }

    // Starts the broker (again, on the same port, with nothing retained) and waits
    // until it takes connections.
    bool start() {
        if (port_ == 0 || !dir_.isValid()) return false;
        const QString config = dir_.filePath(QStringLiteral("mosquitto.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write((QStringLiteral("listener %1 127.0.0.1\npersistence false\n").arg(port_) +
                    access_ + runAs())
                       .toUtf8());
        file.close();
        broker_.setProcessChannelMode(QProcess::MergedChannels);
        broker_.setStandardOutputFile(dir_.filePath(QStringLiteral("mosquitto.log")),
                                      QIODevice::Append);
        broker_.start(brokerProgram(), {QStringLiteral("-c"), config});
        if (!broker_.waitForStarted(10000)) return false;
        const QDeadlineTimer limit(10000);
        while (!limit.hasExpired() && broker_.state() == QProcess::Running) {
            if (accepts()) return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Ends the broker at once, as a crash would, and waits for it.
    void stop() {
        if (broker_.state() == QProcess::NotRunning) return;
        broker_.kill();
        broker_.waitForFinished(10000);
    }

    // What the broker said, each connection with its client id.
    QByteArray log() const {
        QFile file(dir_.filePath(QStringLiteral("mosquitto.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The retained messages under `filter` that a new subscriber gets.
    Retained retained(const QString& filter = QStringLiteral("vantor/#")) const {
        QProcess sub;
        const QStringList args = {QStringLiteral("-h"),
                                  QStringLiteral("127.0.0.1"),
                                  QStringLiteral("-p"),
                                  QString::number(port_),
                                  QStringLiteral("-t"),
                                  filter,
                                  QStringLiteral("-F"),
                                  QStringLiteral("%t\\t%p"),
                                  QStringLiteral("-W"),
                                  QStringLiteral("1"),
                                  QStringLiteral("--retained-only")};
        sub.start(subscriberProgram(), args + login_);
        Retained out;
        if (!sub.waitForFinished(15000)) {
            sub.kill();
            sub.waitForFinished();
            return out;
        }
        for (const QByteArray& line : sub.readAllStandardOutput().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0) out.insert(QString::fromUtf8(line.left(tab)), line.mid(tab + 1));
        }
        return out;
    }

    // Reads the retained messages until `done` holds for them or `seconds` pass; the
    // last read.
    Retained waitFor(const std::function<bool(const Retained&)>& done, int seconds = 30) const {
        const QDeadlineTimer limit(seconds * 1000);
        Retained now = retained();
        while (!done(now) && !limit.hasExpired()) now = retained();
        return now;
    }

private:
    // Started by root, the broker would switch to a user of its own that cannot read
    // the test's files: it stays the user running the test.
    static QString runAs() {
        const passwd* user = ::getpwuid(::geteuid());
        return user != nullptr
                   ? QStringLiteral("user %1\n").arg(QString::fromLocal8Bit(user->pw_name))
                   : QString();
    }

    bool accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    int port_;
    QStringList login_;  // mosquitto_sub's options
    QString access_ = QStringLiteral("allow_anonymous true\n");
    QTemporaryDir dir_;
    QProcess broker_;
};

}  // namespace vantor::test
