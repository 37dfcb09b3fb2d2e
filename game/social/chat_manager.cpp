#include "game/social/chat_manager.h"

#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/social/pop_up_manager.h"
#include "services/net/network.h"

dv::services::chat::ChatClient* ChatManager::chatClient(dv::engine::World& world) {
    return world.system<dv::game::SocialChat>().chatClient.get();
}

bool ChatManager::SendDirectMessage(dv::engine::World& world, const std::string& recipient,
                                    const std::string& message) {
    auto* client = chatClient(world);
    // Without a client the result is false and nothing is sent.
    return client && client->sendPrivateMessage(recipient, message);
}

void ChatManager::onCreate() {
    if (auto* player = PlayerContainer::Shared(world())) nickname = player->playerProfile.nickname;
}

// Each menu gets a new client in place of the last one, and connects it again.
void ChatManager::onStart() {
    auto& chat = world().system<dv::game::SocialChat>();
    chat.chatClient = std::make_unique<dv::services::chat::ChatClient>(*this, chat.transportFactory);
    startRoutine(ConnectWhenAdmitted());
}

dv::engine::Routine ChatManager::ConnectWhenAdmitted() {
    auto& net = world().system<dv::services::net::Network>();
    // The ticket is copied into the client when connecting, so connecting before it arrives would
    // hand over an empty one.
    co_await dv::engine::until([&net] { return !net.settings().ticket.empty(); });
    ConnectToChat();
}

void ChatManager::ConnectToChat() {
    auto* client = chatClient(world());
    if (!client) return;
    auto& net = world().system<dv::services::net::Network>();
    log().info("chat", "Connecting to chat as {}", nickname);
    // User id, nickname and ticket are set before connect. The nickname serves as both names.
    client->setAuthUserId(nickname);
    client->setAuthNickname(nickname);
    client->setTicket(net.settings().ticket);
    client->connect(net.chatAddress());
}

void ChatManager::onFrame() {
    if (auto* client = chatClient(world())) client->service();
}

void ChatManager::onDestroy() {
    auto& chat = world().system<dv::game::SocialChat>();
    // The client outlives this component, so its callbacks are moved to the idle listener;
    // otherwise they would reach a destroyed object.
    if (chat.chatClient) chat.chatClient->setListener(chat.idle);
}

void ChatManager::onConnected() {
    log().info("chat", "Connected to chat as {}", nickname);
}

void ChatManager::onDisconnected(dv::services::chat::DisconnectCause cause) {
    log().info("chat", "Disconnected from chat ({})", dv::services::net::causeName(cause));
}

void ChatManager::onPrivateMessage(const std::string& sender, const std::string& message,
                                   const std::string& channelName) {
    if (message.empty()) return;
    // The service sends every private message back to its sender too; the channel's name starts
    // with the local user. Nicknames are unique as written (the server's index compares them
    // exactly), so "annie1" is another player than "Annie1" and only an exact match is our copy.
    std::string_view local(channelName);
    local = local.substr(0, local.find(':'));
    if (sender == local) return;
    auto* popUps = PopUpManager::Shared(world());
    if (message == kFriendRequest) {
        log().info("chat", "{} has sent {} a friend request!", sender, nickname);
        if (popUps) popUps->ReceiveFriendRequest(sender);
    } else if (message == kPartyInvite) {
        log().info("chat", "{} has sent {} a party invitation!", sender, nickname);
        if (popUps) popUps->ReceivePartyInvite(sender);
    }
}
