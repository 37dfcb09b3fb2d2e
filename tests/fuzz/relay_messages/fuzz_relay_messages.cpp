// Datagrams reach the relay, the chat service and the clients from the network: every reader
// must refuse malformed bytes without crashing, and whatever it accepts must encode back to the
// same bytes (one serialise function reads and writes each message).
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/chat_messages.h"
#include "protocol/message.h"
#include "protocol/relay_messages.h"

namespace {
template <typename Msg>
void roundTrip(std::span<const std::uint8_t> datagram) {
    Msg msg;
    if (!dv::protocol::decode(datagram, msg)) return;
    auto again = dv::protocol::encode(msg);
    if (again.size() != datagram.size() || !std::equal(again.begin(), again.end(), datagram.begin()))
        __builtin_trap();
    if (dv::protocol::measure(msg) != again.size()) __builtin_trap();
}

template <typename... Msgs>
void tryAll(std::span<const std::uint8_t> datagram) {
    (roundTrip<Msgs>(datagram), ...);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> d(data, size);
    namespace r = dv::protocol::relay;
    namespace c = dv::protocol::chat;
    tryAll<r::Hello, r::JoinRequest, r::LeaveRoom, r::SetProperties, r::Rpc, r::Instantiate, r::Destroy,
           r::FindFriends, r::StreamData, r::Welcome, r::JoinResult, r::LeftRoom, r::PlayerJoined,
           r::PlayerLeft, r::MasterChanged, r::PropertiesResult, r::PropertiesChanged, r::RpcEvent,
           r::InstantiateEvent, r::DestroyEvent, r::FriendsResult, r::StreamEvent>(d);
    tryAll<c::Hello, c::SendPrivate, c::Welcome, c::PrivateMessage>(d);
    return 0;
}
