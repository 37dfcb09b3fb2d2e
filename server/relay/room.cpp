#include "server/relay/room.h"

#include <algorithm>
#include <set>

namespace dv::server::relay {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A key's value as the room would hold it into `out`; false when the value is not allowed there.
bool normalise(std::uint8_t key, const wire::PropertyValue& v, wire::PropertyValue& out) {
    switch (key) {
        case wire::kKeyMaxPlayers:
            if (auto* b = std::get_if<std::uint8_t>(&v)) {
                out.emplace<std::uint8_t>(*b);
                return true;
            }
            if (auto* i = std::get_if<std::int32_t>(&v); i && *i >= 0 && *i <= 255) {
                out.emplace<std::uint8_t>(static_cast<std::uint8_t>(*i));
                return true;
            }
            return false;
        case wire::kKeyIsOpen:
        case wire::kKeyIsVisible:
            if (auto* b = std::get_if<bool>(&v)) {
                out.emplace<bool>(*b);
                return true;
            }
            return false;
        case wire::kKeyExpectedUsers: {
            if (std::holds_alternative<std::monostate>(v)) {
                out.emplace<std::monostate>();
                return true;
            }
            auto* list = std::get_if<std::vector<std::string>>(&v);
            if (!list) return false;
            std::set<std::string> seen;
            for (auto& id : *list)
                if (id.empty() || !seen.insert(id).second) return false;
            out.emplace<std::vector<std::string>>(*list);
            return true;
        }
        default:
            return false;
    }
}

// No list, a null and an empty list all mean "nobody expected".
bool sameUsers(const std::optional<std::vector<std::string>>& current, const wire::PropertyValue& v) {
    auto* list = std::get_if<std::vector<std::string>>(&v);
    bool currentNone = !current || current->empty();
    bool valueNone = !list || list->empty();
    if (currentNone || valueNone) return currentNone && valueNone;
    return *current == *list;
}

}  // namespace

Room::Room(std::string name, std::uint64_t age, const wire::RoomOptions& options,
           std::optional<std::vector<std::string>> expectedUsers)
    : name_(std::move(name)), age_(age), options_(options), expected_(std::move(expectedUsers)) {}

const Actor* Room::actor(std::int32_t number) const {
    auto it = actors_.find(number);
    return it == actors_.end() ? nullptr : &it->second;
}

bool Room::isReserved(const std::string& userId) const {
    return !userId.empty() && expected_ && contains(*expected_, userId);
}

// Expected users who are not in the room yet, leaving out `except`.
int Room::reservedPlacesFree(const std::string& except) const {
    if (!expected_) return 0;
    int n = 0;
    for (auto& id : *expected_) {
        if (id == except) continue;
        bool present =
            std::any_of(actors_.begin(), actors_.end(), [&](auto& a) { return a.second.userId == id; });
        if (!present) ++n;
    }
    return n;
}

wire::ReturnCode Room::canJoin(const std::string& userId) const {
    if (!options_.isOpen) return wire::ReturnCode::RoomClosed;
    if (!actorNumbersLeft() || actors_.size() >= wire::kMaxPlayersListed) return wire::ReturnCode::RoomFull;
    if (options_.maxPlayers == 0) return wire::ReturnCode::Ok;
    int players = static_cast<int>(actors_.size());
    int limit = options_.maxPlayers;
    if (isReserved(userId)) return players < limit ? wire::ReturnCode::Ok : wire::ReturnCode::RoomFull;
    return players + reservedPlacesFree(userId) < limit ? wire::ReturnCode::Ok : wire::ReturnCode::RoomFull;
}

const Actor& Room::addActor(protocol::PeerId peer, const std::string& userId, const std::string& nickname) {
    Actor a{nextActor_++, peer, userId, nickname};
    auto& stored = actors_[a.number] = std::move(a);
    if (master_ == 0) master_ = stored.number;
    return stored;
}

std::int32_t Room::removeActor(std::int32_t number) {
    if (!actors_.count(number)) return 0;
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it->second.owner == number) {
            auto next = std::next(it);
            eraseObject(it);
            it = next;
        } else {
            ++it;
        }
    }
    eraseBuffered([&](const BufferedEvent& e) { return e.sender == number; });
    actors_.erase(number);
    if (master_ != number) return 0;
    master_ = actors_.empty() ? 0 : actors_.begin()->first;  // the lowest remaining actor
    return master_;
}

wire::ReturnCode Room::applyProperties(std::int32_t byActor, const wire::PropertyTable& values,
                                       const wire::PropertyTable& expected, wire::PropertyTable& changed) {
    changed.clear();
    std::set<std::uint8_t> keys;
    std::vector<wire::Property> normalised;
    for (auto& p : values) {
        wire::Property n{p.key, {}};
        if (!normalise(p.key, p.value, n.value) || !keys.insert(p.key).second)
            return wire::ReturnCode::InvalidRequest;
        normalised.push_back(std::move(n));
    }
    if (normalised.empty()) return wire::ReturnCode::InvalidRequest;
    std::set<std::uint8_t> conditionKeys;
    std::vector<wire::Property> conditions;
    for (auto& c : expected) {
        wire::Property n{c.key, {}};
        if (!normalise(c.key, c.value, n.value) || !conditionKeys.insert(c.key).second)
            return wire::ReturnCode::InvalidRequest;
        conditions.push_back(std::move(n));
    }

    // Only the master changes size, open and visible flags; setting a flag to what it already
    // is changes nothing and is no one's privilege.
    for (auto& p : normalised) {
        bool differs = false;
        if (p.key == wire::kKeyMaxPlayers) differs = std::get<std::uint8_t>(p.value) != options_.maxPlayers;
        if (p.key == wire::kKeyIsOpen) differs = std::get<bool>(p.value) != options_.isOpen;
        if (p.key == wire::kKeyIsVisible) differs = std::get<bool>(p.value) != options_.isVisible;
        if (differs && byActor != master_) return wire::ReturnCode::NotMaster;
    }

    for (auto& c : conditions) {
        const wire::PropertyValue& v = c.value;
        bool holds = true;
        switch (c.key) {
            case wire::kKeyMaxPlayers:
                holds = std::get<std::uint8_t>(v) == options_.maxPlayers;
                break;
            case wire::kKeyIsOpen:
                holds = std::get<bool>(v) == options_.isOpen;
                break;
            case wire::kKeyIsVisible:
                holds = std::get<bool>(v) == options_.isVisible;
                break;
            case wire::kKeyExpectedUsers:
                holds = sameUsers(expected_, v);
                break;
        }
        if (!holds) return wire::ReturnCode::ConditionFailed;
    }

    for (auto& p : normalised) {
        switch (p.key) {
            case wire::kKeyMaxPlayers:
                options_.maxPlayers = std::get<std::uint8_t>(p.value);
                break;
            case wire::kKeyIsOpen:
                options_.isOpen = std::get<bool>(p.value);
                break;
            case wire::kKeyIsVisible:
                options_.isVisible = std::get<bool>(p.value);
                break;
            case wire::kKeyExpectedUsers:
                if (auto* list = std::get_if<std::vector<std::string>>(&p.value))
                    expected_ = *list;
                else
                    expected_.reset();
                break;
        }
        changed.push_back(p);
    }
    return wire::ReturnCode::Ok;
}

bool Room::viewExists(std::int32_t viewId) const {
    if (viewId > 0 && viewId < wire::kViewsPerActor) return true;
    return viewRoot_.count(viewId) != 0;
}

bool Room::maySendStream(std::int32_t actor, std::int32_t viewId) const {
    if (viewId > 0 && viewId < wire::kViewsPerActor) return actor == master_;
    auto it = viewRoot_.find(viewId);
    if (it == viewRoot_.end()) return false;
    return objects_.at(it->second).owner == actor;
}

bool Room::addObject(std::int32_t owner, const std::vector<std::int32_t>& viewIds) {
    if (viewIds.empty()) return false;
    std::set<std::int32_t> unique;
    for (std::int32_t id : viewIds) {
        // actor × 1000 + n with n in 1..999, not in use, no repeats.
        if (id / wire::kViewsPerActor != owner || id % wire::kViewsPerActor == 0 || viewRoot_.count(id) ||
            !unique.insert(id).second)
            return false;
    }
    for (std::int32_t id : viewIds) viewRoot_[id] = viewIds.front();
    objects_[viewIds.front()] = NetObject{owner, viewIds};
    return true;
}

bool Room::removeObject(std::int32_t byActor, std::int32_t firstViewId) {
    auto it = objects_.find(firstViewId);
    if (it == objects_.end() || it->second.owner != byActor) return false;
    eraseObject(it);
    return true;
}

// The object leaves with its instantiation and every buffered call on its views.
void Room::eraseObject(std::map<std::int32_t, NetObject>::iterator it) {
    std::set<std::int32_t> views(it->second.viewIds.begin(), it->second.viewIds.end());
    eraseBuffered([&](const BufferedEvent& e) { return views.count(e.viewId) != 0; });
    for (std::int32_t id : it->second.viewIds) viewRoot_.erase(id);
    objects_.erase(it);
}

bool Room::buffer(BufferedEvent event, std::size_t maxEntries, std::size_t maxBytes) {
    if (!bufferHasRoomFor(event.datagram.size(), maxEntries, maxBytes)) return false;
    bufferedBytes_ += event.datagram.size();
    buffer_.push_back(std::move(event));
    return true;
}

void Room::eraseBuffered(const std::function<bool(const BufferedEvent&)>& which) {
    std::erase_if(buffer_, [&](const BufferedEvent& e) {
        if (!which(e)) return false;
        bufferedBytes_ -= e.datagram.size();
        return true;
    });
}

wire::PlayerInfo Room::infoFor(const Actor& a, std::int32_t viewer) const {
    wire::PlayerInfo p;
    p.actor = a.number;
    p.nickname = a.nickname;
    if (options_.publishUserId || a.number == viewer) p.userId = a.userId;
    return p;
}

wire::RoomState Room::stateFor(std::int32_t localActor) const {
    wire::RoomState s;
    s.name = name_;
    s.options = options_;
    s.expectedUsers = expected_;
    s.masterActor = master_;
    s.localActor = localActor;
    for (auto& [number, a] : actors_) {
        if (s.players.size() >= wire::kMaxPlayersListed) break;
        s.players.push_back(infoFor(a, localActor));
    }
    return s;
}

}  // namespace dv::server::relay
