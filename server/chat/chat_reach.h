#pragma once
// The chat's reach to users connected to the chat service of other processes (a hook the chat
// owns; RedisChatReach is the one dashvale-server uses with --directory). ChatCore says which
// users it holds — a user's first connection here, its last one gone — and hands on every
// private message, which the hook takes to the recipient's connections elsewhere, if there are
// any. Its calls come on the chat's thread and must not wait on the network. Messages from
// elsewhere for users here go to ChatCore::deliverFromElsewhere, on the chat's thread.
#include <string>

#include "protocol/chat_messages.h"

namespace dv::server::chat {

class ChatReach {
  public:
    virtual ~ChatReach() = default;
    virtual void userHere(const std::string& userId) = 0;
    virtual void userGone(const std::string& userId) = 0;
    virtual void passOn(const protocol::chat::PrivateMessage& message) = 0;
};

}  // namespace dv::server::chat
