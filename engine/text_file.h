#pragma once
// Reads a whole data file, refusing one larger than a limit, for the game's JSON scene data.
#include <cstddef>
#include <filesystem>
#include <string>

namespace dv::engine {

// On failure returns false and says why in `error` (the file's path and the fault).
bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace dv::engine
