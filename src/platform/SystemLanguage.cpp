/*
 * Looks up a Qt language in a fixed table of primary language numbers, using English's number for
 * any language not listed, and finds the user's number from the system locale. LoadLanguageFile
 * joins the language file's name to the application directory and requires a regular file there.
 * It counts a negative result from the string table's loader as failure.
 */
#include "platform/SystemLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

#include "base/StringTable.h"

namespace vantor {

namespace {

constexpr unsigned kEnglish = 0x09;

constexpr std::array<std::pair<QLocale::Language, unsigned>, 12> kLanguages = {{
    {QLocale::English, 0x09},   {QLocale::German, 0x07},    {QLocale::French, 0x0c},
    {QLocale::Dutch, 0x13},     {QLocale::Spanish, 0x0a},   {QLocale::Italian, 0x10},
    {QLocale::Swedish, 0x1d},   {QLocale::Danish, 0x06},    {QLocale::NorwegianBokmal, 0x14},
    {QLocale::Finnish, 0x0b},   {QLocale::Portuguese, 0x16}, {QLocale::Polish, 0x15},
}};

}  // namespace

unsigned PrimaryLanguageId(QLocale::Language language) {
    // Nynorsk has no entry of its own and takes Bokmal's number, so both Norwegian forms load one
    // file.
    if (language == QLocale::NorwegianNynorsk) return 0x14;
    for (const auto& [lang, id] : kLanguages) {
        if (lang == language) return id;
    }
    return kEnglish;
}

unsigned SystemLanguageId() { return PrimaryLanguageId(QLocale::system().language()); }

bool LoadLanguageFile(const std::string& appDirectory, unsigned languageId) {
    // decodeName and encodeName convert with the local file-name encoding, so directory bytes
    // survive the round trip.
    const QString dir = QFile::decodeName(QByteArray::fromStdString(appDirectory));
    const QString name = QString::fromStdString(StringTable::languageFileName(languageId));
    const QString path = QDir(dir).filePath(name);
    if (!QFileInfo(path).isFile()) return false;
    return strings().loadLanguageFile(QFile::encodeName(path).toStdString()) >= 0;
}

}  // namespace vantor
