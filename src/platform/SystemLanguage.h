#pragma once

#include <QLocale>

#include <string>

namespace vantor {

// The primary language identifier (the low 8 bits of a Windows language
// identifier) of a language: en 0x09, de 0x07, fr 0x0c, ... Languages the program
// has no table entry for count as English, the language of the built-in texts.
unsigned PrimaryLanguageId(QLocale::Language language);

// The user's language, by the same numbering.
unsigned SystemLanguageId();

// Replaces the built-in texts of strings() with the language file of `languageId`
// in `appDirectory`. Returns false, and leaves the texts as they are, when there is
// no such file or it cannot be read.
bool LoadLanguageFile(const std::string& appDirectory, unsigned languageId);

}  // namespace vantor
