/*
 * Gives a test whole players that act through the game's own managers and are judged by what their
 * containers and pop-ups hold. `add` creates a client, a hook points its chat at the in-process
 * server, and the call returns once relay and chat are both ready. What one player does then
 * travels to the others only while the cluster is stepped, so the helpers that wait also move
 * everybody else forward. Friends who should appear online must be added before `showFriends`, and
 * the friends page opened before a test clicks its buttons.
 */
#pragma once
// Client worlds in the real "Menu" scene (friends page, party, pop-ups) against the real relay
// and chat cores on one simulated network, sharing one ticket key as the server does.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "game/containers/player_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/social/chat_manager.h"
#include "game/social/friend_list_container.h"
#include "game/social/friend_list_manager.h"
#include "game/social/party_manager.h"
#include "game/social/party_ui_container.h"
#include "game/social/pop_up_container.h"
#include "game/social/pop_up_manager.h"
#include "server/chat/in_process.h"
#include "unit/match/match_fixture.h"

namespace dv::testing {

struct SocialCluster {
    SocialCluster() {
        // Has to be set before the first client is added. The hook keeps `this`, so a
        // SocialCluster must stay at the address where it was built.
        cluster.beforeStart = [this](MatchClient& c) {
            c.world->system<game::SocialChat>().transportFactory = [this] { return cluster.sim.openClient(); };
            c.net->settings().chatAddress = chat.address();
        };
    }

    // A player in the menu, connected to the relay and the chat.
    MatchClient& add(const std::string& nickname) {
        auto& c = cluster.add({.nickname = nickname}, "Menu");
        // The chat client may not exist in the first frames, hence the null test before canChat.
        // The limit is in simulated seconds.
        EXPECT_TRUE(cluster.runUntil(
            [&] { return c.net->isConnectedAndReady() && chatOf(c) && chatOf(c)->canChat(); }, 5))
            << nickname;
        return c;
    }

    static services::chat::ChatClient* chatOf(MatchClient& c) { return ChatManager::chatClient(*c.world); }
    // Each accessor looks in the world of the given client, so players sharing one process keep
    // separate state. The result is dereferenced unchecked: the client must be in a scene that has
    // the component.
    static PlayerContainer& player(MatchClient& c) { return *PlayerContainer::Shared(*c.world); }
    static FriendListManager& friends(MatchClient& c) { return *FriendListManager::Shared(*c.world); }
    static FriendListContainer& rows(MatchClient& c) { return *FriendListContainer::Shared(*c.world); }
    static PartyManager& party(MatchClient& c) { return *PartyManager::Shared(*c.world); }
    static PartyUIContainer& partyUi(MatchClient& c) { return *PartyUIContainer::Shared(*c.world); }
    static PopUpManager& popUps(MatchClient& c) { return *PopUpManager::Shared(*c.world); }
    // Reads the label whether or not the pop-up is open, so pair it with inviteShown when that
    // matters.
    static std::string inviteSender(MatchClient& c) {
        return PopUpContainer::Shared(*c.world)->partyInviteUsernameText->text;
    }
    static std::string requestSender(MatchClient& c) {
        return PopUpContainer::Shared(*c.world)->friendRequestUsernameText->text;
    }
    static bool inviteShown(MatchClient& c) {
        auto& fade = *MainMenuUIContainer::Shared(*c.world)->partyInvitePopupFade;
        // Judged by whether the pop-up takes input, not by its opacity, so one that is still
        // fading can already count as shown.
        return fade.interactable && fade.blocksInput;
    }
    static bool requestShown(MatchClient& c) {
        auto& fade = *MainMenuUIContainer::Shared(*c.world)->friendRequestPopupFade;
        return fade.interactable && fade.blocksInput;
    }
    // The friend list of `c` shows `ids` after a lookup.
    void showFriends(MatchClient& c, std::vector<std::string> ids) {
        auto& list = friends(c);
        list.friendUserIDs = std::move(ids);
        list.ResetFriendList();
        // Compares counts only: one online and two offline complete a list of three ids.
        EXPECT_TRUE(cluster.runUntil(
            [&] { return list.onlineFriends.size() + list.offlineFriends.size() == list.friendUserIDs.size(); }, 3));
    }
    // The "friends" button: the page fades in and takes presses.
    void openFriendsPage(MatchClient& c) {
        c.world->findComponent<MainSceneUI>()->ButtonPressed("friends");
        // Lets the fade finish, so that clicks made afterwards are accepted.
        cluster.run(0.6);
    }
    // `members` includes the player itself. The outcome is returned and not asserted, so the
    // caller decides whether to stop.
    bool inParty(MatchClient& c, size_t members) {
        return cluster.runUntil(
            [&] { return player(c).isInParty && c.inRoom() && c.net->currentRoom()->playerCount() == int(members); },
            8);
    }

    MatchCluster cluster;
    // Built from the cluster's network and key, so it must be declared after `cluster`.
    server::chat::InProcessChat chat{cluster.sim, cluster.relay.key()};
};

}  // namespace dv::testing
