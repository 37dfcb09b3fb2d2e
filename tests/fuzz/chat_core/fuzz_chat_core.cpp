// Sessions at the chat core: ticket holders and strangers send whatever the input says. The
// service must send only messages that read back, answer nobody before the ticket holds, and
// deliver a private message only to its recipient and, as the copy, to its sender, with the
// sender named as the ticket's user.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/session_script.h"
#include "protocol/chat_messages.h"
#include "server/chat/chat_core.h"

namespace c = dv::protocol::chat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dv::fuzz::RecordingLink link;
    dv::server::chat::ChatCore core(dv::fuzz::ticketSettings<dv::server::chat::ChatSettings>(), link);
    bool welcomed[dv::fuzz::kScriptPeers + 1] = {};
    link.onSend = [&](dv::protocol::PeerId peer, dv::protocol::Channel, std::span<const std::uint8_t> bytes) {
        // Peer p (1..4) is user u(p-1); 5 and 6 hold no ticket.
        const std::string self = "u" + std::to_string(peer - 1);
        c::Welcome welcome;
        c::PrivateMessage message;
        if (dv::protocol::decode(bytes, welcome)) {
            if (peer > 4 || welcome.userId != self) __builtin_trap();
            welcomed[peer] = true;
        } else if (dv::protocol::decode(bytes, message)) {
            if (!welcomed[peer]) __builtin_trap();
            if (message.recipient != self && message.sender != self) __builtin_trap();
        } else {
            __builtin_trap();  // the service sent what no client can read
        }
    };
    dv::fuzz::runScript(core, link, dv::fuzz::scriptKeys(), std::span<const std::uint8_t>(data, size));
    return 0;
}
