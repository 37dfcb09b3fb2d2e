// Nicknames are typed by players: any bytes (broken UTF-8 included) must be judged, never crash
// or stall, against the real lists when the build copied them.
#include <cstdint>
#include <string>
#include <string_view>

#include "contract/profanity/profanity_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const dv::contract::ProfanityFilter filter = [] {
        dv::contract::ProfanityFilter f;
        f.loadDirectory(DV_PROFANITY_DIR);
        const std::string extra[] = {"badword", "ass", "merde"};
        f.addWords("test", extra);
        return f;
    }();
    if (size > 256) size = 256;  // nicknames are short; keep each input cheap
    filter.isClean(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
