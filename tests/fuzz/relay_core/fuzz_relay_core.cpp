// Sessions at the relay core: ticket holders and strangers send whatever the input says. The
// relay must answer only with messages that read back, never seat a joiner beyond the room's
// maximum, and answer nobody who has not shown a ticket.
#include <cstdint>
#include <span>

#include "fuzz/session_script.h"
#include "protocol/relay_messages.h"
#include "server/relay/relay_core.h"

namespace {
namespace w = dv::protocol::relay;

template <typename Msg>
bool readsAs(std::span<const std::uint8_t> bytes) {
    Msg msg;
    return dv::protocol::decode(bytes, msg);
}

template <typename... Msgs>
bool readsAsOneOf(std::span<const std::uint8_t> bytes) {
    return (readsAs<Msgs>(bytes) || ...);
}

void checkSent(std::span<const std::uint8_t> bytes) {
    if (!readsAsOneOf<w::Welcome, w::LeftRoom, w::PlayerJoined, w::PlayerLeft, w::MasterChanged,
                      w::PropertiesResult, w::PropertiesChanged, w::RpcEvent, w::InstantiateEvent,
                      w::DestroyEvent, w::FriendsResult, w::StreamEvent>(bytes)) {
        w::JoinResult join;
        if (!dv::protocol::decode(bytes, join)) __builtin_trap();  // the relay sent what no client can read
        // A seat is given only below the maximum: the joiner's room never holds more.
        if (join.room && join.room->options.maxPlayers != 0 &&
            join.room->players.size() > join.room->options.maxPlayers)
            __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dv::fuzz::RecordingLink link;
    auto settings = dv::fuzz::ticketSettings<dv::server::relay::RelaySettings>();
    settings.maxRooms = 8;
    settings.maxBufferedPerRoom = 16;
    dv::server::relay::RelayCore core(settings, link);
    bool welcomed[dv::fuzz::kScriptPeers + 1] = {};
    link.onSend = [&](dv::protocol::PeerId peer, dv::protocol::Channel, std::span<const std::uint8_t> bytes) {
        if (!welcomed[peer] && dv::protocol::typeOf(bytes) != static_cast<std::uint8_t>(w::Type::Welcome))
            __builtin_trap();  // nothing before the ticket holds
        welcomed[peer] = true;
        checkSent(bytes);
    };
    dv::fuzz::runScript(core, link, dv::fuzz::scriptKeys(), std::span<const std::uint8_t>(data, size));
    return 0;
}
