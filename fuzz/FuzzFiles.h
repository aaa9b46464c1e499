#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::fuzz {

// A folder of this process for the files the list loaders open by name; it is removed
// when the process ends.
const std::string& scratchFolder();

// Replaces `name` in the scratch folder with the bytes and gives its path.
std::string writeScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
