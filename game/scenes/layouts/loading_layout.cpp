// The loading scene: a cover that fades in, the loading title, one hint, and the progress bar.
// Labels come from the "LoadingScene" text table, in the player's language.
#include "game/scenes/layouts/account_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

// One element per row reads better than one field per line.
// clang-format off
const Element kLoading[] = {
    {.name = "Background", .fillParent = true, .background = c::kNight},
    {.name = "LoadingObject", .fillParent = true, .fade = true, .alpha = 0, .interactive = false},
    {.name = "LoadingTitle", .parent = "LoadingObject", .kind = K::Label, .rect = {560, 360, 800, 110},
     .textColor = c::kText, .fontSize = 64, .textKey = "loading"},
    {.name = "TipLabel", .parent = "LoadingObject", .kind = K::Label, .rect = {260, 560, 1400, 50},
     .textColor = c::kAccent, .fontSize = 30, .textKey = "tip"},
    {.name = "HintText", .parent = "LoadingObject", .kind = K::Label, .rect = {260, 620, 1400, 170},
     .textColor = c::kText, .fontSize = 36},
    {.name = "ProgressBarBack", .parent = "LoadingObject", .rect = {360, 880, 1200, 36}, .background = c::kTrack},
    {.name = "ProgressBar", .parent = "LoadingObject", .rect = {360, 880, 1200, 36}, .background = c::kAccent,
     .filledImage = true, .fill = 0},
};
// clang-format on
}  // namespace

std::span<const Element> loadingSceneLayout() {
    return kLoading;
}

}  // namespace dv::game::layout
