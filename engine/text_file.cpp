/*
 * Reads the file's bytes unchanged, checking the size on disk first so that an oversized file is
 * refused before loading.
 */
#include "engine/text_file.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace dv::engine {

dv::Expected<std::string, std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    // With ec passed in, a missing file is reported through it instead of throwing.
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return dv::unexpected(fmt::format("cannot read {}", file.string()));
    if (size > maxBytes)
        return dv::unexpected(fmt::format("{} is larger than {} bytes", file.string(), maxBytes));
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) return dv::unexpected(fmt::format("cannot read {}", file.string()));
    return ss.str();
}

}  // namespace dv::engine
