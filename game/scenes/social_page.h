#pragma once
// The friends page: buildSocialPage makes its interface (layouts/social_layout.cpp) under the
// menu's "FriendsPanelBody" and the two pop-ups above the menu, fills FriendListContainer,
// PartyUIContainer, PopUpContainer and the menu container's two pop-up fades, and creates
// ChatManager, FriendListManager (with the friend row template), PartyManager on the party's
// network object, and PopUpManager, with every button wired.
#include "engine/world.h"
#include "game/scenes/layouts/ui_layout.h"

class MainMenuUIContainer;

namespace dv::game {

// The party object's scene view id (the menu object's is 1).
inline constexpr int kPartyViewId = 2;

struct SocialPage {
    layout::Built page;
    layout::Built popUps;
};

SocialPage buildSocialPage(engine::World& world, engine::SceneObject& panelBody, MainMenuUIContainer& menu);

}  // namespace dv::game
