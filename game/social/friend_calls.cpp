/*
 * Turns a backend answer into nicknames, all or nothing: a single entry that is not text rejects
 * the whole list.
 */
#include "game/social/friend_calls.h"

namespace dv::game {

std::optional<std::vector<std::string>> friendNicknames(const CallResult& answer) {
    if (!answer.ok || !answer.result.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& v : answer.result) {
        if (!v.is_string()) return std::nullopt;
        out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace dv::game
