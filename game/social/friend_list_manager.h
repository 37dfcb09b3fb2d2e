#pragma once
// FriendListManager: the main menu's relay connection under the player's nickname, the friends
// page's rows (online friends first, then offline ones, each sorted), the invite buttons' party
// rule, the counters, and the add-friend field and button.
//
// Friends persist on the backend (FriendFacet): LoadFriendIDs reads them when the page starts
// and after a request is accepted. Each status lookup the list asks for is redrawn when its
// answer comes, from that answer alone (no repeated ids); an answer for other ids (the party's
// lookup of its leader) is not the list's. The periodic refresh asks again and redraws from the
// next answer, so the rows never go blank between two answers.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/handlers.h"
#include "engine/ui/text.h"
#include "services/net/network_callbacks.h"

namespace dv::services::net {
class Network;
}

class FriendListManager : public dv::engine::Component, public dv::services::net::NetworkCallbacks {
  public:
    // One row under `content`: its own image is the background; its first, second and third
    // children hold the user id text, the status text and the invite button.
    using RowTemplate = std::function<dv::engine::SceneObject&(dv::engine::SceneObject& content)>;

    // Frames between two refreshes: a lookup is a round trip to the relay, so about three
    // seconds at 60 frames a second rather than every tenth frame.
    static constexpr int kUpdateFrequency = 180;
    // The add-friend rule: what a nickname may be (the server's rule too).
    static constexpr size_t kNicknameMin = 6, kNicknameMax = 25;
    // Every this many refreshes the friends are read from the backend again (a request this
    // player sent may have been accepted since).
    static constexpr int kReloadEvery = 10;

    std::string nickname;
    RowTemplate friendTemplate;
    // The add-friend field's shown text (it ends in the field's zero-width space).
    dv::engine::Ref<dv::engine::Text> addFriendInputField;
    int updateFrequency = kUpdateFrequency;
    dv::engine::Ref<dv::engine::SceneObject> content;
    int timer = 0;
    dv::engine::HandlerId inviteButtonCallback = 0;
    std::vector<std::string> friendUserIDs;
    std::vector<std::string> onlineFriends;
    std::vector<std::string> offlineFriends;

    static FriendListManager* Shared(dv::engine::World& world);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    void ConnectToServer();
    void InitializeFriendList();
    void GenerateFriendListTemplates();
    void GatherFriendListUIElements();
    void CheckFriendStatuses();
    void SortFriendList();
    void UpdateFriendListTemplates();
    void UpdateCounterTexts();
    void ClearFriendList();
    void UpdateInviteButtonStatuses();
    void ResetFriendList();
    void AddFriendButtonStatus();
    void SendFriendRequest();
    void UpdateFriendList();
    void LoadFriendIDs();
    void AddInviteButtonCallback(int row);
    // Records on the backend that the player chooses `friendNickname` (sending a request, or
    // accepting one), then redraws from the friends the backend answers.
    void AddFriend(const std::string& friendNickname);

    // The typed nickname of the add-friend field (its shown text without the trailing U+200B).
    std::string typedFriendNickname() const;

    // NetworkCallbacks
    void onConnectedToMaster() override;
    void onFriendListUpdate(const std::vector<dv::services::net::FriendInfo>& entries) override;

  private:
    dv::services::net::Network& network() const;
    dv::engine::Routine ConnectWithTicket();
    dv::engine::Routine LoadFriendIDsFromBackend();
    dv::engine::Routine AddFriendOnBackend(std::string friendNickname);
    void setFriendIDs(const std::vector<std::string>& ids);
    void drawRow(size_t row, const std::string& userId, bool online);

    std::vector<std::string> asked_;  // the ids of the list's last lookup, sorted
    bool lookupPending_ = false;
    int refreshes_ = 0;
};
