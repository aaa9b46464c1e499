/*
 * Expands printf-style placeholders from a list of variant values without handing the pattern
 * itself to the C library: formatMessage walks the pattern, parses each placeholder's flags,
 * width, precision and length letters, rebuilds a spec from the parts it accepts, and passes that
 * spec with one converted value to formatOne. Values are taken strictly in order, one per known
 * conversion, and formatString first looks the pattern up by its string-table number.
 */
#include "base/MessageFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/StringTable.h"

namespace vantor {

namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kIntegerConversions = "diuxXoc";
constexpr std::string_view kRealConversions = "fFeEgG";

// Any value can fill any placeholder: a double is truncated toward zero, and a text goes through
// atoll, which gives 0 when no digits lead it.
long long asInteger(const MessageArg& arg) {
    if (const auto* i = std::get_if<long long>(&arg)) return *i;
    if (const auto* d = std::get_if<double>(&arg)) return static_cast<long long>(*d);
    return std::atoll(std::get<std::string>(arg).c_str());
}

double asReal(const MessageArg& arg) {
    if (const auto* d = std::get_if<double>(&arg)) return *d;
    if (const auto* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
    return std::atof(std::get<std::string>(arg).c_str());
}

std::string asText(const MessageArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    if (const auto* i = std::get_if<long long>(&arg)) return std::to_string(*i);
    return std::to_string(std::get<double>(arg));
}

// Widths and precisions are capped so that a hostile text cannot ask for a huge one.
int readNumber(std::string_view text, std::size_t& i) {
    int n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Clamping at every digit keeps n from overflowing: "12345" runs 1, 12, 123, then 999
        // twice.
        n = std::min(n * 10 + (text[i] - '0'), 999);
        ++i;
    }
    return n;
}

// Formats one value by a spec we built ourselves: flags, width, precision, and the
// conversion with the length letter it needs.
template <class T>
std::string formatOne(const std::string& spec, T value) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The first call only measures; a negative n (an encoding error) or a zero length leaves the
    // result empty.
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // Size n + 1 lets snprintf write its terminator into the byte std::string keeps past its end.
    std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return out;
}

}  // namespace

std::string formatMessage(std::string_view pattern, std::initializer_list<MessageArg> args) {
    const std::vector<MessageArg> values(args);
    std::size_t next = 0;
    std::string out;
    out.reserve(pattern.size() + 16);

    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out.push_back(pattern[i]);
            continue;
        }
        const std::size_t start = i++;
        if (i < pattern.size() && pattern[i] == '%') {
            out.push_back('%');
            continue;
        }
        std::string flags;
        while (i < pattern.size() && kFlags.find(pattern[i]) != std::string_view::npos)
            flags.push_back(pattern[i++]);
        const int width = readNumber(pattern, i);
        int precision = -1;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            precision = readNumber(pattern, i);
        }
        while (i < pattern.size() && (pattern[i] == 'l' || pattern[i] == 'h')) ++i;
        // A pattern that ends inside a placeholder, as in "50%", keeps its tail as written and
        // stops.
        if (i >= pattern.size()) {
            out.append(pattern.substr(start));
            break;
        }
        const char conversion = pattern[i];
        std::string spec = "%" + flags;
        if (width > 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);

        const bool known = conversion == 's' ||
                           kIntegerConversions.find(conversion) != std::string_view::npos ||
                           kRealConversions.find(conversion) != std::string_view::npos;
        if (!known) {
            // An unknown conversion such as "%5q" is copied whole and uses up no value.
            out.append(pattern.substr(start, i - start + 1));
            continue;
        }
        const MessageArg* value = next < values.size() ? &values[next++] : nullptr;
        // Once the values run out, this and every later placeholder yields nothing.
        if (value == nullptr) continue;
        if (conversion == 's') {
            // The temporary from asText lives until the end of this statement, so its c_str stays
            // valid through formatOne.
            out += formatOne(spec + "s", asText(*value).c_str());
        } else if (conversion == 'c') {
            out += formatOne(spec + "c", static_cast<int>(asInteger(*value)));
        } else if (kIntegerConversions.find(conversion) != std::string_view::npos) {
            // asInteger yields long long, so "%5x" becomes "%5llx"; %c gets an int instead, above.
            out += formatOne(spec + "ll" + conversion, asInteger(*value));
        } else {
            out += formatOne(spec + conversion, asReal(*value));
        }
    }
    return out;
}

std::string formatString(int id, std::initializer_list<MessageArg> args) {
    return formatMessage(loadString(id), args);
}

}  // namespace vantor
