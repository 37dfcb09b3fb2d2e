/*
 * Builds the element lists of the calendar, task and watch-and-earn pages, generating their
 * repeated rows in loops. Each public layout function runs its builder on the first call, keeps
 * the vector in a function-local static and returns a span over it. Elements refer to each other
 * by name only, so the generated names live in one store shared by the builders, and the name
 * functions at the end produce the same strings for outside callers. In every list a parent is
 * pushed before its children, and child rectangles are relative to the parent.
 */
#include <fmt/format.h>

#include <deque>
#include <vector>

#include "game/scenes/layouts/daily_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using engine::TextAlign;
using K = Kind;
namespace c = palette;

// The pages' bodies are 988 × 788: the title above, the close button below, rows in between.
constexpr float kContentTop = 128;

// Generated rows keep their names here; Element holds views of them.
std::string_view keep(std::string name) {
    // A deque leaves existing elements in place when it grows at the end, so views handed out
    // earlier stay valid. A vector would move the strings, and a short name stored inside its
    // string object would leave its view dangling. Nothing is ever removed, which is fine because
    // each builder runs once.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name));
}

// A page's notice bar, centred in the 988 width: (988 - 700) / 2 = 144. It starts transparent and
// non-interactive. The name is kept as a view, so pass a literal or another string that outlives
// the layout.
Element infoNotice(const char* name, float y) {
    return {.name = name,
            .rect = {144, y, 700, 90},
            .background = c::kAccent,
            .textColor = c::kInk,
            .fontSize = 38,
            .fade = true,
            .alpha = 0,
            .interactive = false,
            .sortOrder = 1};
}
// The label fills its notice bar exactly, and as a child of the bar it belongs to the bar's fade
// group. It has neither text nor a key here. The parent must be the name given to the matching
// infoNotice.
Element infoText(const char* name, const char* parent) {
    return {.name = name,
            .parent = parent,
            .kind = K::Label,
            .rect = {0, 0, 700, 90},
            .textColor = c::kInk,
            .fontSize = 38};
}

std::vector<Element> calendar() {
    std::vector<Element> out;
    // The rows are the first 28 children of the content object, as the container gathers them.
    out.push_back({.name = "DailyRewardsContent", .rect = {0, 0, 988, 650}});
    // Seven tiles take 896 and six gaps 36, so the side margin is (988 - 932) / 2 = 28. Changing a
    // tile size or the gap keeps the grid centred, but the height must be checked by hand.
    constexpr float kTileW = 128, kTileH = 124, kGap = 6, kLeft = (988 - 7 * kTileW - 6 * kGap) / 2;
    for (int r = 0; r < 28; ++r) {
        // Row-major order: r = 9 is column 2, row 1, giving x = 28 + 2 * 134 = 296 and y = 128 +
        // 130 = 258. The last row starts at 518 and ends at 642, inside the content's 650.
        const float x = kLeft + (r % 7) * (kTileW + kGap), y = kContentTop + (r / 7) * (kTileH + kGap);
        // Kept once and reused as the parent of the tile's parts, so the link matches the row's
        // name exactly.
        auto row = keep(dailyRowName(r));
        out.push_back({.name = row,
                       .parent = "DailyRewardsContent",
                       .rect = {x, y, kTileW, kTileH},
                       .background = c::kStage});
        out.push_back({.name = keep(dailyRowName(r, "Date")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {4, 4, kTileW - 8, 24},
                       .textColor = c::kMuted,
                       .fontSize = 20});
        // The icon hangs under its own frame, not directly under the tile, so its rectangle starts
        // at 0, 0.
        auto frame = keep(dailyRowName(r, "IconFrame"));
        out.push_back({.name = frame, .parent = row, .rect = {8, 32, 40, 40}});
        out.push_back({.name = keep(dailyRowName(r, "Icon")),
                       .parent = frame,
                       .rect = {0, 0, 40, 40},
                       .background = c::kText});
        out.push_back({.name = keep(dailyRowName(r, "Amount")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {50, 32, kTileW - 54, 40},
                       .textColor = c::kCoin,
                       .fontSize = 26,
                       .align = TextAlign::Left});
        out.push_back({.name = keep(dailyRowName(r, "Collect")),
                       .parent = row,
                       .kind = K::Button,
                       .rect = {6, 80, kTileW - 12, 38},
                       .background = c::kAccent,
                       .textColor = c::kInk,
                       .fontSize = 20});
        // The collected mark is a fade group with the tick as its child, so one alpha shows both.
        // Its height of 76 ends above the collect button, which starts at 80, so the button is
        // never dimmed.
        auto mark = keep(dailyRowName(r, "Mark"));
        out.push_back({.name = mark,
                       .parent = row,
                       .rect = {0, 0, kTileW, 76},
                       .background = {0, 0, 0, 0.45f},
                       .fade = true,
                       .alpha = 0,
                       .interactive = false});
        // The tick sits in the tile's top corner, clear of the amount it dims.
        out.push_back({.name = keep(dailyRowName(r, "Tick")),
                       .parent = mark,
                       .kind = K::Label,
                       .rect = {kTileW - 38, 0, 36, 32},
                       .textColor = c::kCoin,
                       .fontSize = 30,
                       .text = "\u2713"});
    }
    // The notice has no parent, unlike the tiles: placed under DailyRewardsContent it would join
    // the children that are gathered as rows.
    out.push_back(infoNotice("DailyRewardsInfoFade", 300));
    out.push_back(infoText("DailyRewardsInfoText", "DailyRewardsInfoFade"));
    return out;
}

std::vector<Element> tasks() {
    std::vector<Element> out;
    for (int s = 0; s < 3; ++s) {
        // Rows are 144 high at a step of 160, leaving 16 between them: y is 138, 298 and 458, and
        // the last one ends at 602.
        const float y = kContentTop + 10 + s * 160;
        auto row = keep(taskRowName(s));
        out.push_back({.name = row, .rect = {40, y, 908, 144}, .background = c::kStage});
        out.push_back({.name = keep(taskRowName(s, "Icon")),
                       .parent = row,
                       .rect = {20, 32, 80, 80},
                       .background = c::kText});
        out.push_back({.name = keep(taskRowName(s, "Description")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {124, 14, 520, 50},
                       .textColor = c::kText,
                       .fontSize = 32,
                       .align = TextAlign::Left});
        out.push_back({.name = keep(taskRowName(s, "Reward")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {124, 62, 520, 34},
                       .textColor = c::kCoin,
                       .fontSize = 26,
                       .align = TextAlign::Left});
        // The groove and the fill share one rectangle, the fill pushed second. The fill starts at
        // 0, so only the groove shows until progress is set. Move or resize them together.
        out.push_back({.name = keep(taskRowName(s, "Groove")),
                       .parent = row,
                       .rect = {124, 104, 400, 22},
                       .background = c::kTrack});
        out.push_back({.name = keep(taskRowName(s, "Fill")),
                       .parent = row,
                       .rect = {124, 104, 400, 22},
                       .background = c::kAccent,
                       .filledImage = true,
                       .fill = 0});
        out.push_back({.name = keep(taskRowName(s, "Tracker")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {536, 98, 130, 34},
                       .textColor = c::kText,
                       .fontSize = 26,
                       .align = TextAlign::Left});
        out.push_back({.name = keep(taskRowName(s, "Collect")),
                       .parent = row,
                       .kind = K::Button,
                       .rect = {688, 40, 196, 64},
                       .background = c::kAccent,
                       .textColor = c::kInk,
                       .fontSize = 32,
                       .textKey = "collect",
                       .table = "DailyTasks"});
        // Occupies the same rectangle as the collect button and starts inactive, so the button is
        // what shows at first. Showing both at once would stack them.
        out.push_back({.name = keep(taskRowName(s, "Done")),
                       .parent = row,
                       .kind = K::Label,
                       .rect = {688, 40, 196, 64},
                       .background = c::kTrack,
                       .textColor = c::kCoin,
                       .fontSize = 30,
                       .textKey = "completed",
                       .active = false,
                       .table = "DailyTasks"});
    }
    out.push_back(infoNotice("TasksInfoFade", 300));
    out.push_back(infoText("TasksInfoText", "TasksInfoFade"));
    return out;
}

std::vector<Element> watchRewards() {
    std::vector<Element> out;
    out.push_back({.name = "WatchRewardDescription",
                   .kind = K::Label,
                   .rect = {60, kContentTop, 868, 80},
                   .textColor = c::kMuted,
                   .fontSize = 28,
                   .textKey = "description",
                   .table = "WatchRewards"});
    // Four cards take 824 and three gaps 60, so the margin is (988 - 884) / 2 = 52 and the cards
    // start at 52, 278, 504 and 730.
    constexpr float kCardW = 206, kGap = 20, kLeft = (988 - 4 * kCardW - 3 * kGap) / 2;
    for (int i = 0; i < 4; ++i) {
        auto card = keep(watchRewardName(i));
        out.push_back({.name = card,
                       .rect = {kLeft + i * (kCardW + kGap), kContentTop + 110, kCardW, 330},
                       .background = c::kStage});
        out.push_back({.name = keep(watchRewardName(i, "Icon")),
                       .parent = card,
                       .rect = {53, 30, 100, 100},
                       .background = c::kText});
        // No text key, unlike the watch button below: the label starts empty.
        out.push_back({.name = keep(watchRewardName(i, "Desc")),
                       .parent = card,
                       .kind = K::Label,
                       .rect = {8, 150, kCardW - 16, 70},
                       .textColor = c::kCoin,
                       .fontSize = 30});
        out.push_back({.name = keep(watchRewardName(i, "Watch")),
                       .parent = card,
                       .kind = K::Button,
                       .rect = {18, 244, kCardW - 36, 64},
                       .background = c::kAccent,
                       .textColor = c::kInk,
                       .fontSize = 30,
                       .textKey = "watch",
                       .table = "WatchRewards"});
    }
    out.push_back(infoNotice("WatchRewardInfoFade", 300));
    out.push_back(infoText("WatchRewardInfoText", "WatchRewardInfoFade"));
    return out;
}
}  // namespace

// Joins the prefix, the zero-based row and the part without padding or separator, so the
// calendar's names run from DailyRow0 to DailyRow27. DailyRow1 is also the start of DailyRow10, so
// compare whole names. The part must not be null; the default empty string names the row itself.
std::string dailyRowName(int row, const char* part) {
    return fmt::format("DailyRow{}{}", row, part);
}
std::string taskRowName(int row, const char* part) {
    return fmt::format("TaskRow{}{}", row, part);
}
// Follows the same pattern with indices 0 to 3: reward 2 with "Watch" gives WatchReward2Watch.
std::string watchRewardName(int reward, const char* part) {
    return fmt::format("WatchReward{}{}", reward, part);
}

// The static is initialised once, on the first call, and never changed afterwards, so the span
// stays valid until the program shuts down. Calling the builder directly each time would add a new
// set of names to the store and return a span over a destroyed vector.
std::span<const Element> dailyRewardsLayout() {
    static const std::vector<Element> elements = calendar();
    return elements;
}
std::span<const Element> tasksLayout() {
    static const std::vector<Element> elements = tasks();
    return elements;
}
std::span<const Element> watchRewardsLayout() {
    static const std::vector<Element> elements = watchRewards();
    return elements;
}

}  // namespace dv::game::layout
