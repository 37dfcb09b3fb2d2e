/*
 * Describes the friends interface as three constant tables holding positions, colours and text
 * keys but no behaviour. Each table is handed out as a span; buildLayout walks it from first row
 * to last, creating an object per row and finding its parent by name among those already created.
 * A parent's row therefore has to stand above its children's, and names have to be unique within
 * one table. Two macros stamp out the repeated groups by joining an id with a suffix, so code that
 * looks objects up depends on the joined names.
 */
#include "game/scenes/layouts/palette.h"
#include "game/scenes/layouts/social_layouts.h"

namespace dv::game::layout {

namespace {
using engine::TextAlign;
using K = Kind;
namespace c = palette;

// One element per row reads better than one field per line.
// clang-format off

// A party member slot: its name, the leader's mark and the kick button (hidden while empty).
#define DV_MEMBER_SLOT(id, row)                                                                                  \
    {.name = id, .parent = "PartyMembers", .rect = {0, (row) * 74.0f, 348, 66}, .background = c::kStage},        \
    {.name = id "Leader", .parent = id, .kind = K::Label, .rect = {8, 8, 50, 50}, .background = c::kCoin,        \
     .textColor = c::kInk, .fontSize = 34, .text = "\u2605", .active = false},                                                          \
    {.name = id "Name", .parent = id, .kind = K::Label, .rect = {62, 0, 170, 66}, .textColor = c::kText,          \
     .fontSize = 26, .align = TextAlign::Left},                                                                   \
    {.name = id "Kick", .parent = id, .kind = K::Button, .rect = {238, 10, 102, 46}, .background = c::kAlert,     \
     .textColor = c::kText, .fontSize = 22, .textKey = "kick", .active = false}

// Member slots are 66 high and stand 74 apart, so the three take up 0-66, 74-140 and 148-214 of
// the 222-high PartyMembers box; a fourth would start at 222, outside it. The leader marks and
// kick buttons start inactive. The two counters carry literal text without a key, so buildLayout
// gives them no TranslationTool and a translation cannot overwrite the count.
const Element kPage[] = {
    // The friends, online first.
    {.name = "FriendCounterText", .kind = K::Label, .rect = {30, 112, 530, 44},
     .textColor = c::kMuted, .fontSize = 30, .align = TextAlign::Left, .text = "(0/0)"},
    {.name = "FriendListContent", .rect = {30, 160, 530, 390}, .background = c::kNight},
    {.name = "AddFriendInputField", .kind = K::InputField, .rect = {30, 560, 340, 72},
     .background = c::kField, .textColor = c::kInk, .fontSize = 28, .textKey = "addFriendHint"},
    {.name = "AddFriendButton", .kind = K::Button, .rect = {380, 560, 180, 72},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 26, .textKey = "addFriend"},

    // The party window: shown while in a party.
    {.name = "PartyWindow", .rect = {590, 112, 368, 520}, .background = c::kPanel,
     .fade = true, .alpha = 0, .interactive = true},
    {.name = "PartyTitle", .parent = "PartyWindow", .kind = K::Label, .rect = {10, 6, 220, 56},
     .textColor = c::kText, .fontSize = 36, .align = TextAlign::Left, .textKey = "partyTitle"},
    {.name = "PartySlotCounterText", .parent = "PartyWindow", .kind = K::Label, .rect = {230, 6, 128, 56},
     .textColor = c::kMuted, .fontSize = 30, .align = TextAlign::Right, .text = "(0/2)"},
    {.name = "LocalPlayerTemplate", .parent = "PartyWindow", .rect = {10, 70, 348, 66}, .background = c::kTrack},
    {.name = "LocalPlayerLeader", .parent = "LocalPlayerTemplate", .kind = K::Label, .rect = {8, 8, 50, 50},
     .background = c::kCoin, .textColor = c::kInk, .fontSize = 34, .text = "\u2605", .active = false},
    {.name = "LocalPlayerName", .parent = "LocalPlayerTemplate", .kind = K::Label, .rect = {62, 0, 280, 66},
     .textColor = c::kText, .fontSize = 28, .align = TextAlign::Left},
    {.name = "PartyMembers", .parent = "PartyWindow", .rect = {10, 150, 348, 222}},
    DV_MEMBER_SLOT("MemberSlot0", 0),
    DV_MEMBER_SLOT("MemberSlot1", 1),
    DV_MEMBER_SLOT("MemberSlot2", 2),
    {.name = "LeavePartyButton", .parent = "PartyWindow", .kind = K::Button, .rect = {64, 420, 240, 76},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 28, .textKey = "leaveParty"},
};

// The row is 78 - 6 = 72 high, so rows placed kFriendRowHeight apart show a gap of 6, and five of
// them fill the 390-high list exactly. The invite button is centred by hand, 12 + 48 + 12 = 72, so
// a new row height needs its y changed too. Names repeat from friend to friend, so a row's objects
// have to be looked up in the Built returned for that row.
const Element kRow[] = {
    {.name = "FriendRow", .rect = {0, 0, 530, kFriendRowHeight - 6}, .background = c::kStage},
    {.name = "FriendRowName", .parent = "FriendRow", .kind = K::Label, .rect = {20, 0, 250, kFriendRowHeight - 6},
     .textColor = c::kText, .fontSize = 28, .align = TextAlign::Left},
    {.name = "FriendRowStatus", .parent = "FriendRow", .kind = K::Label, .rect = {270, 0, 120, kFriendRowHeight - 6},
     .textColor = c::kText, .fontSize = 24, .align = TextAlign::Left},
    {.name = "FriendRowInvite", .parent = "FriendRow", .kind = K::Button, .rect = {396, 12, 122, 48},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 22, .textKey = "invite", .active = false},
};

// A pop-up: a shade that takes the presses while shown, the sender, the message and two buttons.
#define DV_POP_UP(shade, id, messageKey)                                                                          \
    {.name = shade, .fillParent = true, .background = c::kShade, .catchesPresses = true, .fade = true,             \
     .alpha = 0, .interactive = false, .sortOrder = 30},                                                          \
    {.name = id "Panel", .parent = shade, .rect = {610, 360, 700, 340}, .background = c::kAccent,                  \
     .catchesPresses = true},                                                                                     \
    {.name = id "Body", .parent = id "Panel", .rect = {6, 6, 688, 328}, .background = c::kPanel},                 \
    {.name = id "UsernameText", .parent = id "Body", .kind = K::Label, .rect = {30, 30, 628, 70},                 \
     .textColor = c::kAccent, .fontSize = 44},                                                                    \
    {.name = id "Message", .parent = id "Body", .kind = K::Label, .rect = {30, 100, 628, 80},                     \
     .textColor = c::kText, .fontSize = 32, .textKey = messageKey},                                               \
    {.name = id "Accept", .parent = id "Body", .kind = K::Button, .rect = {60, 210, 260, 90},                     \
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 34, .textKey = "accept"},                        \
    {.name = id "Decline", .parent = id "Body", .kind = K::Button, .rect = {368, 210, 260, 90},                   \
     .background = c::kTrack, .textColor = c::kText, .fontSize = 34, .textKey = "decline"}

// The panel's accent colour shows as a frame of 6 around the body, which is 700 - 12 = 688 wide
// and 340 - 12 = 328 high; resizing one means resizing the other. Both pop-ups share a place and
// sortOrder 30, and start transparent and not interactive. Their ids keep the names apart in the
// one table, as in "FriendRequestAccept" and "PartyInviteAccept".
const Element kPopUps[] = {
    DV_POP_UP("FriendRequestPopupFade", "FriendRequest", "friendRequest"),
    DV_POP_UP("PartyInvitePopupFade", "PartyInvite", "partyInvite"),
};
#undef DV_MEMBER_SLOT
#undef DV_POP_UP
// clang-format on
}  // namespace

// The tables have static storage, so the spans returned here and below stay valid for the whole
// run.
std::span<const Element> socialPageLayout() {
    return kPage;
}
std::span<const Element> friendRowLayout() {
    return kRow;
}
std::span<const Element> socialPopUpLayout() {
    return kPopUps;
}

}  // namespace dv::game::layout
