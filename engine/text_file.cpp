#include "engine/text_file.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace dv::engine {

bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("cannot read {}", file.string());
        return false;
    }
    if (size > maxBytes) {
        error = fmt::format("{} is larger than {} bytes", file.string(), maxBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) {
        error = fmt::format("cannot read {}", file.string());
        return false;
    }
    out = ss.str();
    return true;
}

}  // namespace dv::engine
