#pragma once
// The placeholder advertisement: while the world's ad stand-in (services/ads) shows an ad, the
// front end covers the whole canvas with this screen - what kind of ad it stands for, and two
// buttons: Skip (top right) and Complete (the player watched it). Pressing one ends the ad with
// that event. Gathered as interface commands, hit-tested in canvas units; no GL here.
#include <optional>
#include <vector>

#include "engine/math.h"
#include "render/ui_view.h"
#include "services/ads/ad_stand_in.h"

namespace dv::render {

enum class AdButton { Skip, Complete };

inline constexpr engine::Rect kAdSkipButton{1560, 50, 310, 100};
inline constexpr engine::Rect kAdCompleteButton{660, 800, 600, 120};

void gatherAdScreen(services::AdKind kind, std::vector<UiCommand>& out);
std::optional<AdButton> adButtonAt(engine::Vec2 canvas);
// Ends the ad shown by `ads` as the button says.
void press(services::AdStandIn& ads, AdButton button);

}  // namespace dv::render
