#pragma once

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define VANTOR_PRINTF(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define VANTOR_PRINTF(fmtIndex, argIndex)
#endif

namespace vantor {

// Texts in files, settings and on the wire are 8-bit Windows Latin-1 bytes held in
// std::string. They become UTF-8 only where they reach a terminal, JSON or the GUI.
std::string latin1ToUtf8(std::string_view latin1);

// Characters beyond Latin-1 become '?'; malformed UTF-8 bytes are taken as Latin-1.
std::string utf8ToLatin1(std::string_view utf8);

// True when every character of the UTF-8 text has a Latin-1 form (malformed bytes
// count as Latin-1, as utf8ToLatin1 takes them).
bool fitsLatin1(std::string_view utf8);

// The same conversion for a text a reader must be able to take back: a character beyond
// Latin-1 is written as its code point, "<U+2713>", instead of a '?' that cannot be told
// from a real one.
std::string utf8ToLatin1Marked(std::string_view utf8);

// UTF-8 and UTF-16, for texts that may hold any character (an annotation). Characters
// beyond the 16-bit range take surrogate pairs; a malformed byte, or a lone surrogate,
// becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// A message for a terminal: the program's texts are Latin-1, but the file names put
// into them are UTF-8, as the system gives them. A well-formed UTF-8 sequence is kept
// as it is, any other byte above 127 is taken as Latin-1. (Two Latin-1 characters
// that happen to form a UTF-8 sequence, a capital "Ã" before a sign such as "°", are
// the price; no text of the program has them.)
std::string messageToUtf8(std::string_view text);

// printf into a std::string.
std::string format(const char* fmt, ...) VANTOR_PRINTF(1, 2);

// Comparison without regard to the case of ASCII letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace vantor
