#pragma once
// Writes an RGB image (rows top to bottom, 3 bytes a pixel) as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dv::render {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error);

}  // namespace dv::render
