#pragma once
// The chat service running behind an ENet host on its own thread, as the relay does
// (server/relay/hosted_service.h); its snapshot is the core's counters.
#include "server/chat/chat_core.h"
#include "server/relay/hosted_service.h"

namespace dv::server::chat {

struct ChatKind {
    static constexpr const char* kName = "chat";
    // Every chat message fits its datagram limit, either way; eight of them may wait in ENet.
    static constexpr relay::PacketLimits kLimits = {
        protocol::chat::kMaxDatagram, protocol::chat::kMaxDatagram, protocol::chat::kMaxDatagram,
        8 * protocol::chat::kMaxDatagram};
    using Core = ChatCore;
    using Settings = ChatSettings;
    using Snapshot = ChatStats;
    static ChatStats snapshotOf(const ChatCore& core, const relay::EnetServiceHost&) { return core.stats(); }
};

using ChatServiceSettings = relay::ServiceSettings<ChatKind>;
using ChatService = relay::HostedService<ChatKind>;
using relay::startService;

}  // namespace dv::server::chat
