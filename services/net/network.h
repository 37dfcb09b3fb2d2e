#pragma once
// The game's connection to the relay, one per world (`world.system<Network>()`). It connects with
// the stored settings, runs room operations, delivers the relay's callbacks and remote calls on
// the main thread at the start of each tick, instantiates and destroys network objects through a
// template registry, and writes owned views' streams at the send rate at the end of each tick.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/system.h"
#include "protocol/transport.h"
#include "services/net/network_callbacks.h"
#include "services/net/network_view.h"
#include "services/net/relay_client.h"

namespace dv::services::net {

struct NetSettings {
    std::string address;      // relay "host:port"; empty: ServiceEndpoints::relayAddress
    std::string chatAddress;  // chat "host:port"; empty: ServiceEndpoints::chatAddress
    std::string userId;       // the ticket's user id
    std::string nickname;
    std::string ticket;   // the backend's ticket for userId
    float sendRate = 10;  // stream datagrams per second
    std::string ticketRelay;  // the relay worker the ticket names ("": none; used when address is empty)
};

// Builds a template's object under `root` (root's name is the template name). Views are numbered
// depth first in component order, so every client must build the same hierarchy.
using TemplateBuilder = std::function<void(engine::SceneObject& root)>;
using TransportFactory = std::function<std::unique_ptr<protocol::ClientTransport>()>;

class Network final : public engine::WorldSystem, private RelayClient::Listener {
  public:
    explicit Network(engine::World& world);
    ~Network() override;

    int order() const override { return -1000; }
    void beforeFrame() override;
    void afterRoutines() override;
    void onObjectDestroyed(engine::SceneObject& object) override;

    // Settings and connection.
    NetSettings& settings() { return settings_; }
    void setSettings(NetSettings settings) { settings_ = std::move(settings); }
    // Transports come from here (ENet by default; tests give the in-process network's).
    void setTransportFactory(TransportFactory factory) { factory_ = std::move(factory); }
    bool connectUsingSettings();
    // The relay's address: the settings', else the one the ticket names, else the backend's
    // endpoints'; the chat service's: the settings', else the endpoints'.
    std::string relayAddress() const;
    std::string chatAddress() const;
    void disconnect();
    ClientState state() const { return client_.state(); }
    bool isConnected() const { return client_.state() != ClientState::Disconnected; }
    bool isConnectedAndReady() const { return client_.isReady(); }
    bool inRoom() const { return client_.inRoom(); }
    bool automaticallySyncScene = false;  // kept for the game; scenes are loaded by each client

    // Rooms.
    bool createRoom(const std::string& name, const RoomOptions& options = {},
                    const std::vector<std::string>& expectedUsers = {});
    bool joinOrCreateRoom(const std::string& name, const RoomOptions& options = {},
                          const std::vector<std::string>& expectedUsers = {});
    bool joinRoom(const std::string& name);
    bool joinRandomRoom();
    bool leaveRoom();
    const Room* currentRoom() const { return client_.room(); }
    const Player* localPlayer() const;
    const Player* masterClient() const;
    bool isMasterClient() const;
    int localActorNumber() const { return client_.localActor(); }
    const std::string& userId() const {
        return client_.userId().empty() ? settings_.userId : client_.userId();
    }
    const std::string& nickname() const {
        return client_.nickname().empty() ? settings_.nickname : client_.nickname();
    }
    // The nickname for the next connection. The relay takes the one the ticket was signed for and
    // refuses a hello that names another, so this only changes what is sent next time.
    void setNickname(std::string nickname) { settings_.nickname = std::move(nickname); }

    // Room properties by key (255 max players, 254 visible, 253 open, 247 expected users),
    // applied only if every key of `expected` still holds that value. Returns the request id
    // (0: not sent); the answer arrives in onRoomPropertiesResult.
    std::uint32_t setRoomProperties(const PropertyTable& values, const PropertyTable& expected = {});
    std::uint32_t setRoomOpen(bool open);
    std::uint32_t setRoomVisible(bool visible);
    std::uint32_t setMaxPlayers(int maxPlayers);

    // Friend lookup; the answer arrives in onFriendListUpdate.
    bool findFriends(const std::vector<std::string>& userIds);

    // Callbacks. A target that is a component (or any Lifetime) is dropped when it dies.
    void addCallbackTarget(NetworkCallbacks& target, const engine::Lifetime* lifetime = nullptr);
    void removeCallbackTarget(NetworkCallbacks& target);

    // Network objects.
    void registerTemplate(const std::string& name, TemplateBuilder builder);
    bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
    // Builds the template here, owned by this client, and on every other client of the room.
    engine::SceneObject* instantiate(const std::string& templateName, engine::Vec3 position,
                                     engine::Quat rotation, int group = 0);
    // Destroys a network object (its root, or any object with one of its views) here and on
    // every client. Only the owner may.
    bool destroy(engine::SceneObject& object);
    NetworkView* findView(int viewId);

    float sendRate() const { return settings_.sendRate; }
    void setSendRate(float perSecond) { settings_.sendRate = perSecond; }

    // Used by NetworkView.
    void sendRpc(NetworkView& view, std::string_view method, RpcTarget target, std::vector<RpcArg> args);
    void registerView(NetworkView& view);
    void unregisterView(NetworkView& view);
    // The actor whose call is being run right now (0 outside a call).
    int currentRpcSender() const { return rpcSender_; }

    // Time to the relay and back; a call or stream from another client takes about this long.
    double roundTripSeconds() const { return client_.roundTripSeconds(); }
    RelayClient& client() { return client_; }

  private:
    struct NetObject {
        engine::Ref<engine::SceneObject> root;
        int owner = 0;
        std::vector<int> viewIds;
    };
    struct Target {
        NetworkCallbacks* target;
        std::weak_ptr<char> life;
        bool hasLife;
    };

    // RelayClient::Listener
    void onConnected() override;
    void onDisconnected(DisconnectCause cause) override;
    void onJoinResult(wire::JoinKind kind, ReturnCode code, bool created) override;
    void onLeftRoom() override;
    void onPlayerEntered(const Player& player) override;
    void onPlayerLeft(const Player& player) override;
    void onMasterChanged(const Player& player) override;
    void onPropertiesResult(std::uint32_t requestId, ReturnCode code) override;
    void onPropertiesChanged(const PropertyTable& values) override;
    void onRpc(const wire::RpcEvent& event) override;
    void onInstantiate(const wire::InstantiateEvent& event) override;
    void onDestroy(std::int32_t viewId) override;
    void onStream(const wire::StreamEvent& event) override;
    void onFriends(const wire::FriendsResult& result) override;

    template <typename Fn>
    void emit(Fn&& fn);
    bool join(wire::JoinKind kind, const std::string& name, const RoomOptions& options,
              const std::vector<std::string>& expectedUsers);
    engine::SceneObject* build(const std::string& templateName, engine::Vec3 position, engine::Quat rotation,
                               std::vector<NetworkView*>& views);
    void adopt(engine::SceneObject& root, int owner, const std::vector<int>& viewIds,
               const std::vector<NetworkView*>& views);
    std::vector<int> allocateViewIds(std::size_t count);
    void destroyObjectsOf(int owner);  // 0: all
    void clearRoomState();
    void writeStreams();
    engine::SceneObject& staging();
    dv::log::Log& log() const;

    NetSettings settings_;
    TransportFactory factory_;
    RelayClient client_;
    std::vector<Target> targets_;
    int emitting_ = 0;
    std::map<std::string, TemplateBuilder> templates_;
    std::map<int, NetObject> objects_;  // by first view id
    std::vector<engine::Ref<NetworkView>> views_;
    std::set<int> goneViews_;  // ids of views destroyed here: late calls to them are no fault
    int nextViewNumber_ = 1;
    engine::Ref<engine::SceneObject> staging_;
    std::map<std::pair<int, int>, std::uint32_t> lastStreamSeq_;  // (view, sender) → newest seq
    double sendTimer_ = 0;
    int rpcSender_ = 0;
};

}  // namespace dv::services::net
