#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/QtText.h"

namespace vantor {
namespace {

// A message is Latin-1 text (the string table's) with file names in the file system's
// UTF-8: both must reach the user as spelt, neither decoded twice nor lost to "?".
struct MessageCase {
    const char* name;
    std::string message;
    QString shown;
};

class QtMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(QtMessage, ShowsTheTextAndTheFileNamesAsSpelt) {
    EXPECT_EQ(qtMessage(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtMessage,
    ::testing::Values(MessageCase{"AsciiOnly", "Cannot save file a.vtd",
                                  QStringLiteral("Cannot save file a.vtd")},
                      MessageCase{"Latin1Text",
                                  "Temp\xE9rature 5\xB0"
                                  "C",
                                  QStringLiteral("Température 5°C")},
                      MessageCase{"Utf8Name", "Save changes to K\xC3\xBChlraum.vtd?",
                                  QStringLiteral("Save changes to Kühlraum.vtd?")},
                      MessageCase{"NameBeyondLatin1",
                                  "Cannot save file k\xC3\xBChl \xE6\x97\xA5.csv",
                                  QStringLiteral("Cannot save file kühl 日.csv")},
                      MessageCase{"Latin1TextAndUtf8Name",
                                  "5\xB0"
                                  "C in K\xC3\xBChlraum",
                                  QStringLiteral("5°C in Kühlraum")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
