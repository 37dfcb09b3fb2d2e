#pragma once
// Layout data of the friends page (built under the menu's "FriendsPanelBody"): the friend rows'
// list with its counter and the add-friend field, and the party window with the local player's
// template and the three member slots; one friend row (built under the list for each friend);
// and the two pop-ups, friend request and party invitation (built at the canvas root, above the
// menu's pages). Labels come from the "Social" text table.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

inline constexpr float kFriendRowHeight = 78;

std::span<const Element> socialPageLayout();
std::span<const Element> friendRowLayout();
std::span<const Element> socialPopUpLayout();

}  // namespace dv::game::layout
