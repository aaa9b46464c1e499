#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "base/StringTable.h"
#include "comms/CommResult.h"

namespace vantor {
namespace {

// Every result, with the number of the text it is told with and that text ("" for a
// result that is no error or is told where it arises, with its details).
TEST(CommResult, MapsToTheNumberOfItsText) {
    const struct {
        CommResult result;
        int id;
        const char* text;
    } cases[] = {
        {CommResult::Ok, 0, ""},
        {CommResult::UpgradeRequested, 0, ""},
        {CommResult::UploadEnded, 0, ""},
        {CommResult::PortUnavailable, 0, ""},
        {CommResult::CallFailed, 0, ""},
        {CommResult::UnitNotFound, 0, ""},
        {CommResult::CorruptedData, 20014, "corrupted data"},
        {CommResult::DataBlock, 20018, "Data Block error"},
        {CommResult::MissingBlocks, 20019, "Missing blocks"},
        {CommResult::IncorrectBlockNumber, 20020, "Incorrect block number"},
        {CommResult::IncorrectDataSize, 20021, "Incorrect data size"},
        {CommResult::NoResponse, 20023, "No response"},
        {CommResult::TimedOut, 20023, "No response"},
        {CommResult::BadResponse, 20025, "bad response"},
        {CommResult::NoGood, 20034, "No good"},
        {CommResult::ConnectionAbandoned, 20046, "Connection abandoned"},
        {CommResult::Cancelled, 20046, "Connection abandoned"},
        {CommResult::ModemNotInitialised, 20159, "Modem  could not be Initialised"},
        {CommResult::Failed, 20003, "Error"},
        {CommResult::LineSettingsRefused, 30006, "SetCommState Error"},
    };
    // Every result is in the table (Failed is the last of them).
    EXPECT_EQ(std::size(cases), static_cast<std::size_t>(CommResult::Failed) + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(static_cast<int>(c.result));
        EXPECT_EQ(messageIdOf(c.result), c.id);
        EXPECT_EQ(c.id == 0 ? std::string() : loadString(c.id), c.text);
    }
}

}  // namespace
}  // namespace vantor
