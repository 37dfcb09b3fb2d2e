#pragma once
// A chat listener that keeps every private message as "sender|text|channel".
#include <string>
#include <vector>

#include "services/chat/chat_client.h"

namespace dv::testing {

struct Inbox : services::chat::ChatListener {
    std::vector<std::string> messages;
    void onConnected() override {}
    void onDisconnected(services::net::DisconnectCause) override {}
    void onPrivateMessage(const std::string& sender, const std::string& text, const std::string& channel) override {
        messages.push_back(sender + "|" + text + "|" + channel);
    }
};

}  // namespace dv::testing
