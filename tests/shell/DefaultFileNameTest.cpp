/*
 * Checks DefaultFileName, which appends a name to the text it is given. A file-name type picks the
 * name: serial, site, operator, date, or site or serial with the date. Dates are taken in local
 * time.
 */
#include <gtest/gtest.h>

#include "shell/DefaultFileName.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

// 2024-03-05 10:30:15 UTC
constexpr Time kNow = 1709634615;

TEST(DefaultFileName, AppendsTheNameOfEachRule) {
    TimeZone utc("UTC");
    const FileNameSource cu{"12345", "Site A", "Joe", UnitType::CollectionUnit};
    const FileNameSource xb{"777", "Site B", "Ann", UnitType::XB};
    const struct {
        int type;
        const FileNameSource* unit;
        const char* expected;
    } cases[] = {
        {0, &cu, "dir/12345"},
        {1, &cu, "dir/Site A"},
        {1, &xb, "dir/Ann"},  // an XB unit keeps its name in the operator text
        {2, &cu, "dir/Joe"},
        {3, &cu, "dir/2024Mar05"},
        {4, &cu, "dir/Site A,2024Mar05"},
        {5, &cu, "dir/12345,2024Mar05"},
        {6, &cu, "dir/Site A,2024Mar"},
        {7, &cu, "dir/12345"},  // any other value: by serial number
        {-1, &cu, "dir/12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The text starts non-empty to show that the name is appended.
        std::string text = "dir/";
        DefaultFileName(text, *c.unit, c.type, kNow);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(DefaultFileName, DatesAreThoseOfLocalTime) {
    // At nine hours ahead of UTC, 23:30 UTC on 5 March is 08:30 on 6 March, so the date part reads
    // 2024Mar06.
    TimeZone tokyo("JST-9");
    std::string text;
    DefaultFileName(text, {"1", "P", "O", UnitType::CollectionUnit}, 5,
                    1709681400);  // 2024-03-05 23:30 UTC
    EXPECT_EQ(text, "1,2024Mar06");
}

}  // namespace
}  // namespace vantor
