/*
 * Helpers for tests that need a real SMTP server on the loopback address. A free port is found by
 * binding to port 0, readiness is probed by connecting, and a Python interpreter is picked that
 * can import aiosmtpd. SmtpServer runs that interpreter with a handler class from
 * VANTOR_SMTP_SINK_DIR, waits until the port answers, and reads back each message as the JSON file
 * the handler left in the folder. Callers check PythonWithAiosmtpd first and ready() before
 * sending.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test {

// A port on 127.0.0.1 that nothing listens on at the moment.
inline int FreeLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a port, getsockname reads the choice, and closing the socket
    // frees it again, so the port is known free only at the moment of the call.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool AcceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // The connect succeeds only when something is listening on the port.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The Python interpreter that has the distribution's aiosmtpd, or none.
inline std::optional<QString> PythonWithAiosmtpd() {
    // The absolute path is tried before the name looked up on PATH; an interpreter whose import
    // fails exits non-zero and the next one is tried.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return std::nullopt;
}

// A mail server on 127.0.0.1 for one test: aiosmtpd with the handler that keeps each
// message it takes as a JSON file in `folder`. Stopped when the object goes.
class SmtpServer {
public:
    SmtpServer(const QString& python, const std::filesystem::path& folder,
               const QStringList& extraArguments = {})
        : folder_(folder), port_(FreeLocalPort()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Puts the folder holding the smtp_sink module on Python's import path, so the class named
        // after -c can be loaded.
        environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(VANTOR_SMTP_SINK_DIR));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments = {QStringLiteral("-m"), QStringLiteral("aiosmtpd"),
                                 QStringLiteral("-n"), QStringLiteral("-l"),
                                 QStringLiteral("127.0.0.1:%1").arg(port_)};
        // The extra arguments go before -c, because the words after the handler class are passed
        // to that class, here the folder.
        arguments << extraArguments << QStringLiteral("-c")
                  << QStringLiteral("smtp_sink.FolderSink")
                  << QString::fromStdString(folder.string());
        process_.start(python, arguments);
        // Waits for the server to listen, or for it to give up.
        for (int i = 0; i < 400 && process_.state() != QProcess::NotRunning; ++i) {
            if (AcceptsConnections(port_)) {
                ready_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~SmtpServer() {
        // Asks the server to end first, and kills it if it has not finished within 5 seconds.
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool ready() const { return ready_; }
    int port() const { return port_; }

    // The messages taken so far.
    std::vector<QJsonObject> messages() const {
        std::vector<QJsonObject> found;
        const QDir dir(QString::fromStdString(folder_.string()));
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            // Files that cannot be opened are skipped, and text that is not JSON yields an empty
            // object.
            if (file.open(QIODevice::ReadOnly))
                found.push_back(QJsonDocument::fromJson(file.readAll()).object());
        }
        return found;
    }

private:
    std::filesystem::path folder_;
    int port_;
    QProcess process_;
    bool ready_ = false;
};

}  // namespace vantor::test
