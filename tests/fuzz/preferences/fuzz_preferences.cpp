// A preferences file may be cut short by a crash or edited by hand: any bytes must load without
// crashing, and what loads must write back to a file that loads to the same values (escaping
// and unescaping agree), so a damaged file settles after one save.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/preferences.h"

namespace {
namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the folder's file and writes it back; returns what was written.
std::string loadAndSave(const fs::path& dir) {
    dv::engine::Preferences prefs(dir);
    prefs.setString("fuzz-touched", "1");  // makes the save write
    if (!prefs.save()) __builtin_trap();
    return contents(prefs.file());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Memory-backed when it can be: each save syncs its file. Gone when the run ends.
    static const struct Scratch {
        fs::path dir;
        Scratch() {
            fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            dir = base / ("dv-fuzz-prefs-" + std::to_string(getpid()));
        }
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } scratch;
    const fs::path& dir = scratch.dir;
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "preferences.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string once = loadAndSave(dir);
    std::string twice = loadAndSave(dir);
    if (once != twice) __builtin_trap();
    return 0;
}
