#pragma once

#include <string>
#include <string_view>

namespace vantor {

class Logger;

// The text of an alarm page for a unit: "Alarm " + project name + "(" + unit phone +
// ")" + the name of the channel that alarmed last + " " + its current value. A unit
// without that channel sends "All signals lost" and no value (the blank stays).
std::string AlarmPageText(Logger& unit);

// The three characters that close a TAP block: bits 8-11, 4-7 and 0-3 of the sum of
// the block's bytes, each plus '0'.
std::string TapChecksum(unsigned sum);

// A TAP block as it goes on the line: STX, the pager identifier, CR, the text, CR,
// ETX, the checksum of all of these, CR, CR.
std::string TapBlock(std::string_view recipient, std::string_view text);

// The number of characters from the transaction number to the checksum inclusive of
// a UCP short-message frame: what its length field holds.
int UcpLength(std::string_view recipient, std::string_view text);

// A UCP operation 30 frame (short message transfer, transaction 01) as it goes on the
// line: STX, the fields with the text in hexadecimal, the checksum of the characters
// after STX up to the last "/", ETX, CR.
std::string UcpFrame(std::string_view recipient, std::string_view text);

}  // namespace vantor
