/*
 * Tests where the application finds its folders and texts. The per-user folder is created under
 * XDG_DATA_HOME unless a folder is given, which is then used as is. Shipped files are looked up in
 * the app folder before the share folder. A locale's language maps to a primary identifier, and
 * LoadLanguageFile swaps texts in the shared string table for those in the file named by an
 * identifier's low byte.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/StringTable.h"
#include "platform/AppPaths.h"
#include "platform/SystemLanguage.h"

namespace vantor {
namespace {

// Encodes with the local file-name encoding, the form in which the std::string paths returned by
// AppPaths are compared.
std::string str(const QString& path) { return QFile::encodeName(path).toStdString(); }

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(AppPaths, ThePerUserFolderIsCreatedUnderTheDataHome) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const AppPaths paths;
    // The variable is restored right after construction, yet the expected folder still follows it,
    // so it is read when AppPaths is built.
    if (wasSet) qputenv("XDG_DATA_HOME", old); else qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(paths.appDirectory(), str(home.filePath(QStringLiteral("Brackwater/Vantor"))));
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("Brackwater/Vantor"))).isDir());
}

TEST(AppPaths, TheOptionReplacesTheFolderWithoutCreatingIt) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string chosen = str(root.filePath(QStringLiteral("elsewhere")));
    const AppPaths paths(chosen, "/nonexistent-share");
    EXPECT_EQ(paths.appDirectory(), chosen);
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("elsewhere"))));
}

TEST(AppPaths, ShippedFilesComeFromTheAppDirectoryFirst) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString app = root.filePath(QStringLiteral("app"));
    const QString share = root.filePath(QStringLiteral("share"));
    writeFile(app + "/cu.cod", "app");
    writeFile(share + "/cu.cod", "share");
    writeFile(share + "/demo.vtd", "share");
    // A folder named like the file in the app folder is passed over, so the share folder's file is
    // the one found.
    QDir().mkpath(app + "/folder.vtd");  // a folder is not a file
    writeFile(share + "/folder.vtd", "share");
    const AppPaths paths(str(app), str(share));
    const struct { const char* name; QString expected; } cases[] = {
        {"cu.cod", app + "/cu.cod"},
        {"demo.vtd", share + "/demo.vtd"},
        {"folder.vtd", share + "/folder.vtd"},
        {"cu100.cod", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paths.findShippedFile(c.name), str(c.expected));
    }
    // Neither folder has demo.vtd here, since the share folder is missing, so the answer is an
    // empty string.
    EXPECT_EQ(AppPaths(str(app), str(root.filePath("missing"))).findShippedFile("demo.vtd"), "");
}

TEST(SystemLanguage, LanguagesMapToPrimaryIdentifiers) {
    // Japanese gets 0x09, the same value as English.
    const struct { const char* locale; unsigned id; } cases[] = {
        {"en_GB", 0x09}, {"de_DE", 0x07}, {"fr_FR", 0x0c}, {"nl_NL", 0x13}, {"es_ES", 0x0a},
        {"it_IT", 0x10}, {"sv_SE", 0x1d}, {"da_DK", 0x06}, {"nb_NO", 0x14}, {"fi_FI", 0x0b},
        {"pt_PT", 0x16}, {"pl_PL", 0x15}, {"ja_JP", 0x09},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(PrimaryLanguageId(QLocale(QString::fromLatin1(c.locale)).language()), c.id);
    }
}

TEST(SystemLanguage, TheLanguageFileOfTheIdentifierReplacesTheTexts) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    writeFile(app.filePath(QStringLiteral("vtres4_07.lng")), "20014\tbesch\xC3\xA4" "digte Daten\n");
    writeFile(app.filePath(QStringLiteral("vtres4_0c.lng")), "20014\tdonn\xC3\xA9" "es\n");
    const std::string builtIn = strings().text(20014);

    // 0x0413 has low byte 0x13 and there is no vtres4_13.lng, so nothing loads and the built-in
    // text stays; 0x0407 below picks vtres4_07.lng in the same way.
    EXPECT_FALSE(LoadLanguageFile(str(app.path()), 0x0413));  // no Dutch file
    EXPECT_EQ(strings().text(20014), builtIn);

    EXPECT_TRUE(LoadLanguageFile(str(app.path()), 0x0407));
    // The two bytes for the accented letter in the file come back as a single byte, so the loaded
    // text is converted from the file's encoding.
    EXPECT_EQ(strings().text(20014), "besch\xE4" "digte Daten");
    // The string table is shared, so it is reset to keep later checks on the built-in texts.
    strings().reset();

    EXPECT_TRUE(LoadLanguageFile(str(app.path()), 0x040c));
    EXPECT_EQ(strings().text(20014), "donn\xE9" "es");
    strings().reset();
}

}  // namespace
}  // namespace vantor
