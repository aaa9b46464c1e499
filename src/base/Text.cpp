/*
 * Converts text between Latin-1, UTF-8 and UTF-16, and provides printf-style formatting and
 * case-blind comparison. decodeUtf8 reads one character for the Latin-1 and UTF-16 conversions,
 * and appendUtf8 writes one on the way back. utf8SequenceAt applies a stricter lead-byte test so
 * messageToUtf8 can tell UTF-8 from Latin-1 inside one text. Malformed input never stops a
 * conversion: depending on the function it is copied, replaced by U+FFFD or read as Latin-1.
 */
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace vantor {

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Every byte from 0x80 up takes two bytes: 0xE9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// The character that starts at utf8[i] and the number of bytes it takes; 0 bytes when
// the sequence there is malformed.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

Utf8Char decodeUtf8(std::string_view utf8, std::size_t i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) return {c, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The lead byte's high bits give the length and its low bits start the code. For example, 0xC3
    // 0xA9 builds (0x03 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    }
    // Length stays 0 for a continuation byte or a byte from 0xF8 up in lead position. A sequence
    // running past the end is rejected as well.
    if (length == 0 || i + length > utf8.size()) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The conversion to Latin-1, with `beyond` writing a character Latin-1 cannot hold.
template <typename Beyond>
std::string toLatin1(std::string_view utf8, Beyond beyond) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = decodeUtf8(utf8, i);
        if (ch.length == 0) {
            // An undecodable byte is copied unchanged, so Latin-1 bytes already in the text
            // survive. A lone 0xE9 before ASCII fails as a three-byte lead and stays 0xE9.
            out.push_back(utf8[i++]);
            continue;
        }
        if (ch.code <= 0xFF)
            out.push_back(static_cast<char>(ch.code));
        else
            beyond(out, ch.code);
        i += ch.length;
    }
    return out;
}

}  // namespace

std::string utf8ToLatin1(std::string_view utf8) {
    return toLatin1(utf8, [](std::string& out, auto) { out.push_back('?'); });
}

std::string utf8ToLatin1Marked(std::string_view utf8) {
    return toLatin1(utf8, [](std::string& out, auto code) {
        // U+20AC becomes the eight characters "<U+20AC>".
        out += format("<U+%04X>", static_cast<unsigned>(code));
    });
}

bool fitsLatin1(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = decodeUtf8(utf8, i);
        // A malformed byte decodes to code 0 with length 0, so it counts as fitting, and the max
        // steps over it one byte at a time.
        if (ch.code > 0xFF) return false;
        i += std::max<std::size_t>(ch.length, 1);
    }
    return true;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        Utf8Char ch = decodeUtf8(utf8, i);
        // A malformed byte becomes one U+FFFD and consumes one byte. A decoded surrogate or a
        // value above U+10FFFF keeps its byte count but becomes U+FFFD.
        if (ch.length == 0) ch = {kReplacement, 1};
        if (isSurrogate(ch.code) || ch.code > 0x10FFFF) ch.code = kReplacement;
        if (ch.code < 0x10000) {
            out.push_back(static_cast<char16_t>(ch.code));
        } else {
            // Above U+FFFF a surrogate pair is written. U+1F600 gives v = 0xF600, so the pair is
            // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            const char32_t v = ch.code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
        i += ch.length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        // A high surrogate combines only with a low one right after it, so 0xD83D 0xDE00 gives
        // 0x10000 + 0xF400 + 0x200 = U+1F600. An unpaired surrogate becomes U+FFFD.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (isSurrogate(code)) {
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at `i`; 0 when
// none starts there.
std::size_t utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Unlike decodeUtf8, lead bytes 0xC0, 0xC1 and 0xF5 and above are not accepted.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::string messageToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Well-formed sequences pass through and every other byte is read as Latin-1, so both a
        // lone 0xE9 and the pair 0xC3 0xA9 come out as 0xC3 0xA9.
        if (const std::size_t length = utf8SequenceAt(text, i); length != 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += latin1ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

std::string format(const char* fmt, ...) {
    // Most texts are short (values, serial numbers, times): one pass into a buffer on
    // the stack, a second only when the text is longer.
    std::array<char, 128> small{};
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // vsnprintf consumes its va_list, so the first pass works on a copy and the second can still
    // use args.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small.data(), small.size(), fmt, copy);
    va_end(copy);
    std::string out;
    // needed excludes the terminating null, so a value below 128 means the text fit. Zero or a
    // negative error result leaves out empty.
    if (needed > 0 && static_cast<std::size_t>(needed) < small.size()) {
        out.assign(small.data(), static_cast<std::size_t>(needed));
    } else if (needed > 0) {
        out.resize(static_cast<std::size_t>(needed));
        // A 200-character result resizes to 200 and passes 201, so the null lands in the string's
        // own terminator slot.
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes are cast to unsigned char before tolower and folded one at a time under the
        // current C locale.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace vantor
