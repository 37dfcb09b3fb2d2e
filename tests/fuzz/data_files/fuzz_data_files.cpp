// Data files are read at start and may come from a damaged or edited install: every reader must
// refuse bad text with a reason, never crash. The first byte picks the file; the rest is its text,
// and a reader of several files gets the real ones for the others.
#include <cstdint>
#include <string>
#include <string_view>

#include "contract/reward_tables.h"
#include "engine/text_file.h"
#include "engine/world.h"
#include "game/containers/text_tables.h"
#include "game/menu/menu_data.h"
#include "game/networking/match_data.h"
#include "game/store/store_catalogue.h"
#include "game/track/course_data.h"

namespace {
std::string real(const char* name) {
    auto text = dv::engine::readTextFile(std::string(DV_DATA_DIR) + "/" + name, 1 << 20);
    return text ? *text : std::string{};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static dv::engine::World world{dv::engine::WorldConfig{}};
    static const std::string catalogue = real("catalogue.json");
    static const std::string blocks = real("course/blocks.json"), race = real("course/race.json"),
                             tutorial = real("course/tutorial.json");
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 8) {
        case 0: {
            dv::game::StoreCatalogue c;
            dv::game::parseStoreCatalogue(text, c, error);
            break;
        }
        case 1: {
            dv::contract::RewardTables t;
            dv::contract::parseRewardTables(text, t, error);
            break;
        }
        case 2:
            dv::game::MenuData(world).parse(text, error);
            break;
        case 3:
            dv::game::MatchData(world).parse(text, catalogue, error);
            break;
        case 4:
            dv::game::CourseData(world).parse(text, race, tutorial, error);
            break;
        case 5:
            dv::game::CourseData(world).parse(blocks, text, tutorial, error);
            break;
        case 6:
            dv::game::CourseData(world).parse(blocks, race, text, error);
            break;
        case 7: {
            const dv::game::TextTables::Source files[] = {{"fuzzed.json", std::string(text)}};
            dv::game::TextTables::parse(files, error);
            break;
        }
    }
    return 0;
}
