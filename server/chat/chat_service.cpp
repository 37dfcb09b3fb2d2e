#include "server/chat/chat_service.h"

namespace dv::server::chat {

std::unique_ptr<ChatService> startService(const ChatServiceSettings& settings, std::string* error) {
    std::unique_ptr<ChatService> service(new ChatService(settings.chat));
    std::string why;
    if (!service->host_.bind(settings.address, settings.maxPeers, why)) {
        if (error) *error = "chat: " + why;
        return nullptr;
    }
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
