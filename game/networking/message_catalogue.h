#pragma once
// Every remote call and observed stream that clients of one room exchange, in one table: the
// method name that travels, the view it is sent on, its target group, its argument types in
// order, who may send it and which component receives it. Nothing else travels: a call that is
// not in the table, or does not match its row, is refused on the way out (GameNetworkView::RPC)
// and on the way in (CatalogueReceiver), with one log line.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/net/rpc.h"
#include "services/net/types.h"

namespace dv::game {

using services::net::ArgType;
using services::net::RpcArg;
using services::net::RpcTarget;

// The network views of the game, by the object that carries them.
enum class ViewKind : std::uint8_t {
    Network,       // "Network" scene object of a race scene: NetworkInitiate, IntroController
    GameMaster,    // "Game Master" scene object: InterfaceController, EndManager
    RunnerRoot,    // root of a network-instantiated runner: PlayerModelAssigner
    Runner,        // the dressed runner under the root: Player_Controller, PlayerSync, ProfileManager
    Boss,          // the boss ("DarkMage", tag "Boss"): BossController, BossSync
    BlockSpawner,  // the track's block spawner: BlockMaster
    MysteryBox,    // a mystery box: MysteryBoxController
    MainMenu,      // the main menu object: MainSceneUI
    Party,         // the party object of the main menu: PartyManager
};
const char* viewKindName(ViewKind kind);

// Who may send a call. The receiver checks it against the actor the relay names as the sender.
enum class Sender : std::uint8_t {
    Anyone,     // any client of the room
    Master,     // the room's master client
    ViewOwner,  // the owner of the view the call travels on (the master for scene views and bots)
};

// Argument types of a call, in order.
struct Signature {
    static constexpr std::size_t kMax = 8;
    std::array<ArgType, kMax> types{};
    std::uint8_t count = 0;

    constexpr Signature() = default;
    template <typename... T>
    constexpr Signature(T... t) : types{t...}, count(static_cast<std::uint8_t>(sizeof...(T))) {
        static_assert(sizeof...(T) <= kMax);
    }
    std::span<const ArgType> list() const { return {types.data(), count}; }
    bool matches(const std::vector<RpcArg>& args) const;
    bool matches(std::span<const ArgType> other) const;
    std::string describe() const;
};

struct RemoteCall {
    std::string_view method;
    ViewKind view;
    RpcTarget target;
    Signature args;
    std::string_view argNames;  // for people and logs: "cName, pName, ..."
    Sender sender;
    std::string_view receiver;  // the receiving component's class name
};

struct ObservedStream {
    std::string_view component;  // the observer, written by the view's owner
    ViewKind view;
    Signature fields;
    std::string_view fieldNames;
};

// The whole catalogue.
std::span<const RemoteCall> remoteCalls();
std::span<const ObservedStream> observedStreams();

// The row of `method` on a view of `kind`; null when the catalogue has none.
const RemoteCall* findCall(std::string_view method, ViewKind kind);
// The row of `method` received by `receiver` (TakeDamage has a row per receiver).
const RemoteCall* findCallFor(std::string_view method, std::string_view receiver);

// Why an outgoing call does not match the catalogue; nullopt when it does.
std::optional<std::string> checkOutgoing(std::string_view method, ViewKind kind, RpcTarget target,
                                         const std::vector<RpcArg>& args);

const char* targetName(RpcTarget target);

}  // namespace dv::game
