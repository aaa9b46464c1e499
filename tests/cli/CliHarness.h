#pragma once

// What the vantor-cli suites share: a builder for the byte images of the files they
// hand to the command, and a fixture that runs the built command in a folder of its own.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <type_traits>

namespace vantor::test {

// A file put together byte by byte: little-endian words, length-prefixed strings,
// reading codes high byte first.
class ByteImage {
public:
    ByteImage& u8(unsigned v) {
        bytes_.append(static_cast<char>(v & 0xFF));
        return *this;
    }
    ByteImage& u16(unsigned v) { return u8(v).u8(v >> 8); }
    ByteImage& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    ByteImage& str(const QByteArray& s) {
        u8(static_cast<unsigned>(s.size()));
        bytes_.append(s);
        return *this;
    }
    ByteImage& code(unsigned c) { return u8(c >> 8).u8(c); }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The unit record of a recording file (record version 7): collection unit 12-34 of type 32,
// recording every 60 s for the project "Cold store" of operator "Op", with the modem
// settings of a first start. Its sensor records follow it.
inline void coldStoreUnitRecord(ByteImage& f) {
    f.u16(7).str("Vantor").u16(32).u16(1234).u16(0).u16(1).u16(60).u16(0).u16(1).u16(0);
    for (const char* text : {"Cold store", "Op", "?", "?", "ATX2V1E0S0=2&W0Z0", "", "?"})
        f.str(text);
    f.u16(0).u16(0).u16(0).u16(0).u16(0).u16(0);
    f.u16(0).u16(0).u16(0).u16(8).u16(0);
}

// One sensor record of a recording file: a transmitter channel with its name, the
// alarm delay 10 and the limits 0..255, in `zone`.
inline void sensorRecord(ByteImage& f, std::uint32_t serial, int type, int channel,
                         const QByteArray& name, int zone = 1) {
    f.u16(2)
        .u32(serial)
        .u16(static_cast<unsigned>(type))
        .u16(static_cast<unsigned>(channel))
        .u16(80)
        .u16(0)
        .str(name)
        .u16(10)
        .u16(1)
        .u16(static_cast<unsigned>(channel))
        .u16(static_cast<unsigned>(zone))
        .u16(0)
        .u32(0x0000FF);
}

// What one run of vantor-cli gave back. Text is QByteArray or std::string, whichever
// the suite's checks read best with.
template <class Text>
struct CliResult {
    int exitCode = -1;
    Text out;
    Text err;
};

// Runs the built vantor-cli with its per-user folders and its working folder inside a
// temporary directory, so that no run sees the settings of the user running the tests
// or of another test.
template <class Text = QByteArray>
class CliTest : public ::testing::Test {
    static_assert(std::is_same_v<Text, QByteArray> || std::is_same_v<Text, std::string>);

protected:
    using Result = CliResult<Text>;

    CliTest() {
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env_.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    }

    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString configHome() const { return dir_.filePath(QStringLiteral("xdg-config")); }
    QString dataHome() const { return dir_.filePath(QStringLiteral("xdg-data")); }

    // The program's settings file of this test's user.
    void writeIni(const QByteArray& content) {
        const QString dir = configHome() + QStringLiteral("/Brackwater");
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile file(dir + QStringLiteral("/Vantor.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    Result run(const QStringList& args) {
        const CliResult<QByteArray> r = runForBytes(args);
        if constexpr (std::is_same_v<Text, QByteArray>) {
            return r;
        } else {
            return {r.exitCode, r.out.toStdString(), r.err.toStdString()};
        }
    }

    // Writes `bytes` to the file `name` in the temporary directory and gives its path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        EXPECT_EQ(file.write(bytes), bytes.size()) << file.fileName().toStdString();
        return file.fileName();
    }

    // The bytes of a file; empty when it cannot be read.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What `vantor-cli info PATH --json EXTRA...` says about a recording.
    QJsonObject info(const QString& path, const QStringList& extra = {}) {
        const CliResult<QByteArray> r = runForBytes(
            QStringList{QStringLiteral("info"), path, QStringLiteral("--json")} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(r.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        return json.object();
    }

    QTemporaryDir dir_;
    // The environment of every run; a suite adds what its checks rely on.
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
    // How long a run may take before it counts as hung; a suite whose device makes
    // the command try again and again raises it.
    int runLimitMs_ = 30000;

private:
    CliResult<QByteArray> runForBytes(const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(env_);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(VANTOR_CLI_PATH), args);
        CliResult<QByteArray> r;
        if (!process.waitForFinished(runLimitMs_) || process.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "vantor-cli did not finish normally";
            return r;
        }
        r.exitCode = process.exitCode();
        r.out = process.readAllStandardOutput();
        r.err = process.readAllStandardError();
        return r;
    }
};

}  // namespace vantor::test
