/*
 * Turns the program's Latin-1 texts into QString; only qtMessage() decodes UTF-8, after
 * messageToUtf8() converts the message.
 */
#include "platform/QtText.h"

#include "base/StringTable.h"
#include "base/Text.h"

namespace vantor {

QString qt(std::string_view latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

QString qtString(int id) {
    return qt(loadString(id));
}

QString qtFormat(int id, std::initializer_list<MessageArg> args) {
    return qt(formatString(id, args));
}

QString qtMessage(std::string_view text) {
    return QString::fromStdString(messageToUtf8(text));
}

}  // namespace vantor
