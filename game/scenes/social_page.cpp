/*
 * Builds the friends page from two layouts, one under the given panel body and one without a
 * parent for the pop-ups, then shares the built widgets out to the parts that run them. Friend
 * list, party and pop-ups follow one pattern: a container is filled with widgets first, then the
 * manager is added and its buttons are wired to it. Button handlers reach their manager through an
 * engine::Ref that is asked again at each press.
 */
#include "game/scenes/social_page.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/containers/game_texts.h"
#include "game/containers/preference_keys.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/networking/game_network_view.h"
#include "game/scenes/layouts/social_layouts.h"
#include "game/social/chat_manager.h"
#include "game/social/friend_list_container.h"
#include "game/social/friend_list_manager.h"
#include "game/social/party_manager.h"
#include "game/social/party_ui_container.h"
#include "game/social/pop_up_container.h"
#include "game/social/pop_up_manager.h"

namespace dv::game {

namespace {
using layout::Built;
constexpr const char* kTable = "Social";

// The lookup falls back in steps: the preferred language, then the ENG text, then the key itself.
// Without a GameTexts system the key is returned at once, so "online" still shows as "online".
std::string socialText(engine::World& world, const char* key) {
    auto* texts = world.findSystem<GameTexts>();
    if (!texts) return key;
    std::string language = PrefKeys::text(world.prefs(), PrefKeys::Language);
    if (auto t = texts->text(kTable, key, language)) return std::string(*t);
    return std::string(texts->text(kTable, key, "ENG").value_or(key));
}

// Gives null both when the layout has no object of that name and when the object lacks the
// component, so fields filled through it can be null.
template <typename T>
T* part(const Built& ui, const std::string& name) {
    auto* o = ui.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// The handler keeps a Ref and not the raw pointer, so a press after the target is gone does
// nothing.
template <typename C>
void onClick(const Built& ui, const char* button, C* target, void (C::*method)()) {
    engine::Ref<C> ref(target);
    ui.get<engine::Button>(button).onClick.add([ref, method] {
        if (auto* t = ref.get()) (t->*method)();
    });
}

void friendList(engine::World& world, const Built& ui) {
    auto& root = world.createObject("FriendListManager");
    auto& c = root.addComponent<FriendListContainer>();
    c.images = {"", "", ""};  // plain row panels: the status text and its colour tell the two apart
    // Statuses and colours line up by position: online is white, offline orange, invitation green.
    // The texts are looked up once, in the language preferred when the page is built.
    c.statuses = {socialText(world, "online"), socialText(world, "offline"), socialText(world, "invitation")};
    c.colors = {{1, 1, 1, 1}, {0.98f, 0.55f, 0.15f, 1}, {0.35f, 0.9f, 0.45f, 1}};
    c.addFriendButton = part<engine::Button>(ui, "AddFriendButton");
    c.friendCounterText = part<engine::Text>(ui, "FriendCounterText");
    c.partySlotCounterText = part<engine::Text>(ui, "PartySlotCounterText");

    auto& list = root.addComponent<FriendListManager>();
    auto& content = ui["FriendListContent"];
    list.content = &content;
    list.addFriendInputField = part<engine::Text>(ui, "AddFriendInputField/Text");
    // The row template is stored in the list and can run after this function has returned, so it
    // captures a pointer to the world and no local variable.
    engine::World* w = &world;
    list.friendTemplate = [w](engine::SceneObject& parent) -> engine::SceneObject& {
        // The offset is taken before the new row joins the parent: with two rows present the third
        // lands at 2 * kFriendRowHeight. Counting after buildLayout would leave a gap of one row
        // at the top. The count covers every child of the parent, so anything else placed there
        // pushes the rows down.
        float top = static_cast<float>(parent.children().size()) * layout::kFriendRowHeight;
        auto row = layout::buildLayout(*w, layout::friendRowLayout(), kTable, layout::LabelLanguage::Preference,
                                       &parent);
        auto& object = row["FriendRow"];
        if (auto* rect = object.getComponent<engine::UiRect>()) rect->rect.y = top;
        return object;
    };
    engine::Ref<FriendListManager> ref(&list);
    // Each edit only tells the manager to check its button again; the new text is not passed
    // along.
    ui.get<engine::InputField>("AddFriendInputField").onValueChanged.add([ref](const std::string&) {
        if (auto* l = ref.get()) l->AddFriendButtonStatus();
    });
    onClick(ui, "AddFriendButton", &list, &FriendListManager::SendFriendRequest);
}

void party(engine::World& world, const Built& ui) {
    auto& holder = world.createObject("PartyUIContainer");
    auto& c = holder.addComponent<PartyUIContainer>();
    c.localPlayerTemplate = {&ui["LocalPlayerTemplate"], part<engine::Image>(ui, "LocalPlayerLeader"),
                             part<engine::Text>(ui, "LocalPlayerName"), part<engine::Button>(ui, "LeavePartyButton")};
    c.partyWindow = part<engine::FadeGroup>(ui, "PartyWindow");
    // The four lists grow by one entry per slot, so one index reaches the same member in all of
    // them. Slot 0 takes "MemberSlot0", "MemberSlot0Leader", "MemberSlot0Name" and
    // "MemberSlot0Kick", and the layout has to use exactly these names.
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot) {
        std::string id = "MemberSlot" + std::to_string(slot);
        c.partyMemberTemplates.emplace_back(&ui[id]);
        c.uiPartyLeaderIcons.emplace_back(part<engine::Image>(ui, id + "Leader"));
        c.uiUsernameTexts.emplace_back(part<engine::Text>(ui, id + "Name"));
        c.uiKickButtons.emplace_back(part<engine::Button>(ui, id + "Kick"));
    }
    auto& object = world.createObject("PartyManager");
    // The network view is already on the object when PartyManager is added to it.
    object.addComponent<GameNetworkView>(ViewKind::Party, kPartyViewId);
    auto& manager = object.addComponent<PartyManager>();
    onClick(ui, "LeavePartyButton", &manager, &PartyManager::LeaveParty);
    // Each kick button has its one handler from the start; it kicks whoever its slot shows.
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot) manager.AddKickButtonCallbacks(slot);
}

void popUps(engine::World& world, const Built& ui, MainMenuUIContainer& menu) {
    // The fades belong to the menu's container while the name texts go to PopUpContainer; both are
    // set before PopUpManager is added.
    menu.friendRequestPopupFade = part<engine::FadeGroup>(ui, "FriendRequestPopupFade");
    menu.partyInvitePopupFade = part<engine::FadeGroup>(ui, "PartyInvitePopupFade");
    auto& object = world.createObject("PopUpManager");
    auto& c = object.addComponent<PopUpContainer>();
    c.friendRequestUsernameText = part<engine::Text>(ui, "FriendRequestUsernameText");
    c.partyInviteUsernameText = part<engine::Text>(ui, "PartyInviteUsernameText");
    auto& manager = object.addComponent<PopUpManager>();
    onClick(ui, "FriendRequestAccept", &manager, &PopUpManager::AcceptFriendRequest);
    onClick(ui, "FriendRequestDecline", &manager, &PopUpManager::DeclineFriendRequest);
    onClick(ui, "PartyInviteAccept", &manager, &PopUpManager::AcceptPartyInvite);
    onClick(ui, "PartyInviteDecline", &manager, &PopUpManager::DeclinePartyInvite);
}
}  // namespace

SocialPage buildSocialPage(engine::World& world, engine::SceneObject& panelBody, MainMenuUIContainer& menu) {
    SocialPage out;
    out.page = layout::buildLayout(world, layout::socialPageLayout(), kTable, layout::LabelLanguage::Preference,
                                   &panelBody);
    // No parent is passed here, so the pop-ups do not hang under the panel body as the page does.
    out.popUps = layout::buildLayout(world, layout::socialPopUpLayout(), kTable, layout::LabelLanguage::Preference);
    world.createObject("ChatManager").addComponent<ChatManager>();
    friendList(world, out.page);
    party(world, out.page);
    popUps(world, out.popUps, menu);
    return out;
}

}  // namespace dv::game
