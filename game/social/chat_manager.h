#pragma once
// ChatManager: the local player on the chat service under its nickname (the ticket names it, and
// the server keeps nicknames unique), serviced every frame while the main menu is open, the one
// sending operation, and the two direct messages the game reads: "friend-request" and
// "party-invite", which open the pop-ups. Every other content, an empty one and the copy of our
// own messages the service sends back are ignored.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/system.h"
#include "services/chat/chat_client.h"

namespace dv::game {

// The application's one chat client (the design's static chatClient), world-scoped so every
// client world of a test has its own. Tests give the in-process network's transports.
class SocialChat : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    std::unique_ptr<services::chat::ChatClient> chatClient;
    services::chat::ChatClient::TransportFactory transportFactory;  // empty: ENet
    // Hears the client while no ChatManager does (between menus nobody services it).
    services::chat::ChatListener idle;
};

}  // namespace dv::game

class ChatManager : public dv::engine::Component, public dv::services::chat::ChatListener {
  public:
    static constexpr const char* kFriendRequest = "friend-request";
    static constexpr const char* kPartyInvite = "party-invite";

    std::string nickname;

    static dv::services::chat::ChatClient* chatClient(dv::engine::World& world);
    // Sends `message` privately to `recipient` (a nickname); false when it could not be sent.
    static bool SendDirectMessage(dv::engine::World& world, const std::string& recipient, const std::string& message);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    void ConnectToChat();

    // ChatListener
    void onConnected() override;
    void onDisconnected(dv::services::chat::DisconnectCause cause) override;
    void onPrivateMessage(const std::string& sender, const std::string& message,
                          const std::string& channelName) override;

  private:
    // The chat takes the relay's ticket, which the friend list fetches when the menu opens.
    dv::engine::Routine ConnectWhenAdmitted();
};
