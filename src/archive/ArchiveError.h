#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// Reading an archive failed: the file ended early, a length cannot be right, or an
// object names a class or schema this program does not know.
class ArchiveError : public std::runtime_error {
public:
    enum class Kind { Truncated, UnexpectedFormat, Damaged };

    ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The framework's text for an object of an unknown class or schema.
inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";

}  // namespace vantor
