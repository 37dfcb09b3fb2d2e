// Errands for friends, direct messages and parties: each presses the friends page's and the
// pop-ups' real buttons and types into the real field, as a player would.
#include <charconv>
#include <memory>

#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"
#include "game/client/errands.h"
#include "game/client/pilot_input.h"
#include "game/containers/player_container.h"
#include "game/social/chat_manager.h"
#include "services/net/network.h"

namespace dv::game {

namespace {
// Frames an errand gives a press to take effect before it calls the errand failed.
constexpr int kPatienceFrames = 600;

engine::FadeGroup* fadeNamed(engine::World& w, const char* name) {
    auto* o = w.find(name);
    return o ? o->getComponent<engine::FadeGroup>() : nullptr;
}

bool takesPresses(const engine::FadeGroup* fade) {
    return fade && fade->isOpen() && fade->interactable;
}

std::string textOf(engine::World& w, const char* name) {
    auto* o = w.find(name);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

// A request or an invitation travels by chat: a player sends one once online there.
bool chatReady(engine::World& w) {
    auto* chat = ChatManager::chatClient(w);
    return chat && chat->canChat();
}

// The friends panel, opened with its button; true once it takes presses.
bool openFriendsPanel(engine::World& w) {
    auto* fade = fadeNamed(w, "FriendsFade");
    if (takesPresses(fade)) return true;
    if (!fade || fade->alpha() == 0) pilot::tapIfReachable(w, w.find("FriendsButton"));
    return false;
}

// Closed with its back button, so the menu's play is reachable again; true once gone.
bool closeFriendsPanel(engine::World& w) {
    auto* fade = fadeNamed(w, "FriendsFade");
    if (!fade || fade->alpha() == 0) return true;
    if (takesPresses(fade)) pilot::tapIfReachable(w, w.find("FriendsCloseButton"));
    return false;
}

// The friend row showing `nickname`, if the list shows one.
engine::SceneObject* friendRow(engine::World& w, const std::string& nickname) {
    auto* content = w.find("FriendListContent");
    if (!content) return nullptr;
    for (auto* row : content->children()) {
        const auto& parts = row->children();
        auto* name = parts.empty() ? nullptr : parts[0]->getComponent<engine::Text>();
        if (name && name->text == nickname) return row;
    }
    return nullptr;
}

// A pop-up shown with `sender` (any sender when empty) gets its accept button pressed.
bool acceptPopUp(engine::World& w, const char* fade, const char* senderText, const char* accept,
                 const std::string& sender) {
    if (!takesPresses(fadeNamed(w, fade))) return false;
    if (!sender.empty() && textOf(w, senderText) != sender) return false;
    return pilot::tapIfReachable(w, w.find(accept));
}

bool nicknameArgument(const std::string& arg, std::string& error, const char* kind) {
    if (!arg.empty()) return true;
    error = std::string(kind) + " needs a nickname";
    return false;
}

// "add-friend:NICK": types NICK into the add-friend field and presses the add button.
std::optional<Errand> makeAddFriend(const std::string& nick, std::string& error) {
    if (!nicknameArgument(nick, error, "add-friend")) return std::nullopt;
    enum class Step { Open, Type, Press, Close };
    auto step = std::make_shared<Step>(Step::Open);
    auto waited = std::make_shared<int>(0);
    return Errand([nick, step, waited](engine::World& w, std::string& failure) {
        auto* object = w.find("AddFriendInputField");
        auto* field = object ? object->getComponent<engine::InputField>() : nullptr;
        switch (*step) {
            case Step::Open:
                if (chatReady(w) && openFriendsPanel(w)) *step = Step::Type;
                return ErrandStep::Working;
            case Step::Type:
                if (!field || !pilot::tapIfReachable(w, object)) return ErrandStep::Working;
                for (size_t i = engine::utf8Length(field->text()); i > 0; --i)
                    pilot::pressKey(w, engine::Key::Backspace);
                pilot::typeText(w, nick);
                pilot::pressKey(w, engine::Key::Enter);
                *step = Step::Press;
                *waited = 0;
                return ErrandStep::Working;
            case Step::Press:
                if (field && field->text() != nick) {
                    *step = Step::Type;  // the typing did not land; type again
                    return ErrandStep::Working;
                }
                if (pilot::tapIfReachable(w, w.find("AddFriendButton"))) {
                    w.log().info("autopilot", "friend request sent to {}", nick);
                    *step = Step::Close;
                } else if (++*waited > kPatienceFrames) {
                    failure = "the add-friend button stays off for " + nick;
                    return ErrandStep::Failed;
                }
                return ErrandStep::Working;
            case Step::Close:
                return closeFriendsPanel(w) ? ErrandStep::Done : ErrandStep::Working;
        }
        return ErrandStep::Working;
    });
}

// "accept-friend[:NICK]": accepts the friend request pop-up (from NICK, when named).
std::optional<Errand> makeAcceptFriend(const std::string& nick, std::string&) {
    return Errand([nick](engine::World& w, std::string&) {
        return acceptPopUp(w, "FriendRequestPopupFade", "FriendRequestUsernameText", "FriendRequestAccept",
                           nick)
                   ? ErrandStep::Done
                   : ErrandStep::Working;
    });
}

// "invite:NICK": presses the invite button of NICK's row once NICK shows online with one.
std::optional<Errand> makeInvite(const std::string& nick, std::string& error) {
    if (!nicknameArgument(nick, error, "invite")) return std::nullopt;
    enum class Step { Open, Press, Close };
    auto step = std::make_shared<Step>(Step::Open);
    return Errand([nick, step](engine::World& w, std::string&) {
        switch (*step) {
            case Step::Open:
                if (chatReady(w) && openFriendsPanel(w)) *step = Step::Press;
                return ErrandStep::Working;
            case Step::Press: {
                auto* row = friendRow(w, nick);
                auto* invite = row && row->children().size() > 2 ? row->children()[2] : nullptr;
                if (!pilot::tapIfReachable(w, invite)) return ErrandStep::Working;
                w.log().info("autopilot", "party invitation sent to {}", nick);
                *step = Step::Close;
                return ErrandStep::Working;
            }
            case Step::Close:
                return closeFriendsPanel(w) ? ErrandStep::Done : ErrandStep::Working;
        }
        return ErrandStep::Working;
    });
}

// "accept-invite[:NICK]": accepts the party invitation pop-up, done once in the leader's room.
std::optional<Errand> makeAcceptInvite(const std::string& nick, std::string&) {
    auto accepted = std::make_shared<bool>(false);
    return Errand([nick, accepted](engine::World& w, std::string&) {
        if (!*accepted) {
            *accepted =
                acceptPopUp(w, "PartyInvitePopupFade", "PartyInviteUsernameText", "PartyInviteAccept", nick);
            return ErrandStep::Working;
        }
        auto* player = PlayerContainer::Shared(w);
        return player && player->isInParty && w.system<services::net::Network>().inRoom()
                   ? ErrandStep::Done
                   : ErrandStep::Working;
    });
}

// "wait-party:N": waits until the party room holds N players.
std::optional<Errand> makeWaitParty(const std::string& arg, std::string& error) {
    int players = 0;
    auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), players);
    if (arg.empty() || ec != std::errc{} || ptr != arg.data() + arg.size() || players < 1 || players > 3) {
        error = "wait-party needs a number of players from 1 to 3";
        return std::nullopt;
    }
    return Errand([players](engine::World& w, std::string&) {
        auto* player = PlayerContainer::Shared(w);
        const auto* room = w.system<services::net::Network>().currentRoom();
        return player && player->isInParty && room && room->playerCount() >= players ? ErrandStep::Done
                                                                                     : ErrandStep::Working;
    });
}
}  // namespace

std::vector<ErrandKind> socialErrandKinds() {
    return {
        {"add-friend", "add-friend:NICK  sends NICK a friend request from the friends page", makeAddFriend},
        {"accept-friend", "accept-friend[:NICK]  accepts the friend request (from NICK)", makeAcceptFriend},
        {"invite", "invite:NICK  invites the online friend NICK into the party", makeInvite},
        {"accept-invite", "accept-invite[:NICK]  accepts the party invitation (from NICK), joins the party",
         makeAcceptInvite},
        {"wait-party", "wait-party:N  waits until the party room holds N players", makeWaitParty},
    };
}

}  // namespace dv::game
