#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/QSettingsStore.h"

namespace vantor {
namespace {

class IniFile : public ::testing::Test {
protected:
    void writeRaw(const QByteArray& content) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("Vantor.ini"));
};

TEST_F(IniFile, ValuesSurviveReopeningTheFile) {
    ASSERT_TRUE(dir_.isValid());
    {
        QSettingsStore store(path_);
        store.writeInt("Options", "COM port for Modem", 7);
        store.writeInt("Options", "Font Height", -16);
        store.writeString("Options", "Phone Number", "0123 \xBA 45, 6");
        store.writeString("Colours", "Colour1", "010 020 030");
        store.writeString("Options", "Live1", "");
        ASSERT_TRUE(store.sync());
    }
    const QSettingsStore store(path_);
    const struct { const char* section; const char* name; std::optional<int> i; std::optional<std::string> s; } cases[] = {
        {"Options", "COM port for Modem", 7, "7"},
        {"Options", "Font Height", -16, "-16"},
        {"Options", "Phone Number", std::nullopt, "0123 \xBA 45, 6"},
        {"Colours", "Colour1", std::nullopt, "010 020 030"},
        {"Options", "Live1", std::nullopt, ""},
        {"Options", "Absent", std::nullopt, std::nullopt},
        {"Absent", "COM port for Modem", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.name);
        EXPECT_EQ(store.readInt(c.section, c.name), c.i);
        EXPECT_EQ(store.readString(c.section, c.name), c.s);
    }
}

TEST_F(IniFile, ReadsAFileWrittenByHand) {
    ASSERT_TRUE(dir_.isValid());
    writeRaw("[Options]\nSerial%20Number=4321\nPhone%20Number=01, 02\n"
             "Font=Times\n\n[AutoRead]\nenabled= 2\n");
    const QSettingsStore store(path_);
    EXPECT_EQ(store.readInt("Options", "Serial Number"), 4321);
    EXPECT_EQ(store.readString("Options", "Phone Number"), "01,02");
    EXPECT_EQ(store.readString("Options", "Font"), "Times");
    EXPECT_EQ(store.readInt("AutoRead", "enabled"), 2);
    EXPECT_EQ(store.readInt("Options", "Font"), std::nullopt);
}

TEST(QSettingsStoreLocation, TheUserStoreIsTheVantorIniOfBrackwater) {
    const QSettingsStore store;
    EXPECT_TRUE(store.fileName().endsWith(QStringLiteral("/Brackwater/Vantor.ini")))
        << store.fileName().toStdString();
}

}  // namespace
}  // namespace vantor
