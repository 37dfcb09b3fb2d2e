#pragma once
// Reads a whole data file, refusing one larger than a limit, for the game's JSON scene data.
#include <cstddef>
#include <filesystem>
#include <string>

#include "base/expected.h"

namespace dv::engine {

// The file's text, or why there is none (the file's path and the fault).
dv::Expected<std::string, std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace dv::engine
