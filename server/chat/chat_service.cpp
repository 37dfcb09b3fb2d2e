/*
 * Starts, stops and reads a chat service; startService binds the address before it starts the
 * host, so a failed bind goes back to the caller as an error.
 */
#include "server/chat/chat_service.h"

namespace dv::server::chat {

dv::Expected<std::unique_ptr<ChatService>, std::string> startService(const ChatServiceSettings& settings) {
    std::unique_ptr<ChatService> service(new ChatService(settings.chat));
    if (auto bound = service->host_.bind(settings.address, settings.maxPeers); !bound)
        return dv::unexpected("chat: " + bound.error());
    // Moving the unique_ptr out leaves the object in place, so raw stays valid in the callbacks.
    ChatService* raw = service.get();
    raw->host_.start(
        raw->core_, [raw] { raw->core_.shutdown(); },
        [raw] {
            std::lock_guard lock(raw->statsMutex_);
            raw->stats_ = raw->core_.stats();
        });
    return service;
}

ChatService::~ChatService() {
    stop();
}
void ChatService::stop() {
    host_.stop();
}

ChatStats ChatService::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

}  // namespace dv::server::chat
