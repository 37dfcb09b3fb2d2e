/*
 * Turns game requests into relay messages through client_, and the relay's answers into changes of
 * local state and calls on registered callback targets. The private listener methods first bring
 * the tables of objects and views in line with the event, then emit it, so targets see the new
 * state. Network objects are built asleep from a template, numbered, announced and only then
 * woken, while scene views are found by id when first needed. Joining, leaving and losing a room
 * go through the same clearing of room state, so objects, stream numbers and view numbering start
 * afresh. Handlers may call back into this class, so loops over shared tables work on copies,
 * indexes or collected lists.
 */
#include "services/net/network.h"

#include <algorithm>
#include <set>

#include "engine/world.h"
#include "protocol/stream_values.h"
#include "services/endpoints.h"
#include "services/net/enet_transport.h"

namespace dv::services::net {

// The client gets its listener while the members declared after client_ are still unbuilt, so no
// callback may be delivered from the client's constructor.
Network::Network(engine::World& world) : WorldSystem(world), client_(*this) {}

Network::~Network() = default;

dv::log::Log& Network::log() const {
    return world().log();
}

// ---- connection ----

std::string Network::relayAddress() const {
    if (!settings_.address.empty()) return settings_.address;
    if (!settings_.ticketRelay.empty()) return settings_.ticketRelay;
    // A world without the endpoints system yields an empty address, which connectUsingSettings
    // logs and refuses.
    auto* endpoints = world().findSystem<services::ServiceEndpoints>();
    return endpoints ? endpoints->relayAddress : std::string();
}

std::string Network::chatAddress() const {
    if (!settings_.chatAddress.empty()) return settings_.chatAddress;
    auto* endpoints = world().findSystem<services::ServiceEndpoints>();
    return endpoints ? endpoints->chatAddress : std::string();
}

bool Network::connectUsingSettings() {
    if (client_.state() != ClientState::Disconnected) return false;
    std::string address = relayAddress();
    if (address.empty()) {
        log().error("net", "no relay address configured");
        return false;
    }
    // A new transport is made for each attempt because the client takes ownership of it. A factory
    // set while connected therefore takes effect at the next connect.
    auto transport = factory_ ? factory_() : makeEnetTransport();
    log().info("net", "connecting to the relay at {} as {}", address, settings_.userId);
    return client_.connect(std::move(transport), address,
                           {settings_.userId, settings_.nickname, settings_.ticket});
}

void Network::disconnect() {
    // Clears while the client still knows its room. If onDisconnected follows, its second clear
    // finds no objects and merely resets counters.
    if (client_.inRoom()) clearRoomState();
    client_.disconnect();
}

void Network::beforeFrame() {
    client_.service();
}

void Network::afterRoutines() {
    // Streams are written before the flush so that they leave in this tick, together with the
    // calls its routines queued.
    writeStreams();
    client_.flush();
}

// ---- callbacks ----

void Network::addCallbackTarget(NetworkCallbacks& target, const engine::Lifetime* lifetime) {
    // The cast looks sideways from the callback interface to a Lifetime base of the same object. A
    // target for which neither the cast nor the caller supplies a lifetime is held by bare pointer
    // and must be removed before it is freed.
    if (!lifetime) lifetime = dynamic_cast<const engine::Lifetime*>(&target);
    for (auto& t : targets_)
        if (t.target == &target) return;
    targets_.push_back({&target, lifetime ? lifetime->token() : std::weak_ptr<char>{}, lifetime != nullptr});
}

void Network::removeCallbackTarget(NetworkCallbacks& target) {
    // The slot is only emptied here, because an emit further up the stack may be walking targets_
    // by index; erasing would shift later targets and make it skip one.
    for (auto& t : targets_)
        if (t.target == &target) t.target = nullptr;
    if (emitting_ == 0) std::erase_if(targets_, [](const Target& t) { return !t.target; });
}

// Every live target hears the event, in registration order; targets added meanwhile wait for
// the next one.
template <typename Fn>
void Network::emit(Fn&& fn) {
    // Counts nesting, as a handler may trigger another emit. The list is compacted when the
    // outermost one ends.
    ++emitting_;
    std::size_t n = targets_.size();
    for (std::size_t i = 0; i < n && i < targets_.size(); ++i) {
        // A copy, since a handler that adds a target can make the vector reallocate and leave a
        // reference dangling.
        Target t = targets_[i];
        if (!t.target) continue;
        // hasLife is tested first because an empty weak_ptr also reports expired; without it,
        // targets registered with no lifetime would be dropped at once.
        if (t.hasLife && t.life.expired()) {
            targets_[i].target = nullptr;
            continue;
        }
        fn(*t.target);
    }
    if (--emitting_ == 0) std::erase_if(targets_, [](const Target& t) { return !t.target; });
}

void Network::onConnected() {
    log().info("net", "connected to the relay as {}", client_.userId());
    emit([](NetworkCallbacks& t) { t.onConnectedToMaster(); });
}

void Network::onDisconnected(DisconnectCause cause) {
    log().info("net", "disconnected from the relay: {}", causeName(cause));
    clearRoomState();
    emit([cause](NetworkCallbacks& t) { t.onDisconnected(cause); });
}

void Network::onJoinResult(wire::JoinKind kind, ReturnCode code, bool created) {
    if (code == ReturnCode::Ok) {
        // Must come before the callbacks: onJoinedRoom may instantiate objects, and clearing
        // afterwards would destroy them.
        clearRoomState();
        log().info("net", "in room {} as actor {}", client_.room()->name, client_.localActor());
        // The creator hears both events, created first and then joined; everyone else hears only
        // joined.
        if (created) emit([](NetworkCallbacks& t) { t.onCreatedRoom(); });
        emit([](NetworkCallbacks& t) { t.onJoinedRoom(); });
        return;
    }
    std::string message = wire::returnCodeName(code);
    log().info("net", "room request refused: {}", message);
    switch (kind) {
        case wire::JoinKind::Create:
            emit([&](NetworkCallbacks& t) { t.onCreateRoomFailed(code, message); });
            break;
        case wire::JoinKind::JoinRandom:
            emit([&](NetworkCallbacks& t) { t.onJoinRandomFailed(code, message); });
            break;
        // A refused joinOrCreateRoom is reported as a failed join, so its callers must handle
        // onJoinRoomFailed rather than onCreateRoomFailed.
        case wire::JoinKind::JoinOrCreate:
        case wire::JoinKind::Join:
            emit([&](NetworkCallbacks& t) { t.onJoinRoomFailed(code, message); });
            break;
    }
}

void Network::onLeftRoom() {
    // leaveRoom has already cleared the room's objects when it sent the request, so this has only
    // to pass the news on.
    emit([](NetworkCallbacks& t) { t.onLeftRoom(); });
}

void Network::onPlayerEntered(const Player& player) {
    emit([&](NetworkCallbacks& t) { t.onPlayerEnteredRoom(player); });
}

// The leaver's objects go on every client, before anyone hears of the leave.
void Network::onPlayerLeft(const Player& player) {
    destroyObjectsOf(player.actorNumber);
    emit([&](NetworkCallbacks& t) { t.onPlayerLeftRoom(player); });
}

void Network::onMasterChanged(const Player& player) {
    emit([&](NetworkCallbacks& t) { t.onMasterClientSwitched(player); });
}

void Network::onPropertiesResult(std::uint32_t requestId, ReturnCode code) {
    if (code != ReturnCode::Ok)
        log().info("net", "room properties request {} refused: {}", requestId, wire::returnCodeName(code));
    // Targets hear refusals as well as successes, and match the answer to their request by the id
    // setRoomProperties returned.
    emit([&](NetworkCallbacks& t) { t.onRoomPropertiesResult(requestId, code); });
}

void Network::onPropertiesChanged(const PropertyTable& values) {
    emit([&](NetworkCallbacks& t) { t.onRoomPropertiesUpdate(values); });
}

void Network::onFriends(const wire::FriendsResult& result) {
    std::vector<FriendInfo> list;
    for (auto& f : result.friends) list.push_back({f.userId, f.online, f.inRoom, f.roomName});
    emit([&](NetworkCallbacks& t) { t.onFriendListUpdate(list); });
}

// ---- rooms ----

bool Network::join(wire::JoinKind kind, const std::string& name, const RoomOptions& options,
                   const std::vector<std::string>& expectedUsers) {
    wire::JoinRequest r;
    r.kind = kind;
    r.roomName = name;
    // Clamped before narrowing to a byte: 300 becomes 255 and -1 becomes 0, where a bare cast
    // would turn 300 into 44.
    r.options.maxPlayers = static_cast<std::uint8_t>(std::clamp(options.maxPlayers, 0, 255));
    r.options.isOpen = options.isOpen;
    r.options.isVisible = options.isVisible;
    r.options.publishUserId = options.publishUserId;
    if (!expectedUsers.empty()) r.expectedUsers = expectedUsers;
    // True from here means only that the request went out; whether the room was entered is told
    // later by onJoinResult. The client gives no reason for a refusal to send, so the log infers
    // it from isReady.
    if (!client_.join(r)) {
        log().warning("net", "room request not sent: {}",
                      client_.isReady() ? "name or users too long or not UTF-8" : "not connected");
        return false;
    }
    return true;
}

bool Network::createRoom(const std::string& name, const RoomOptions& options,
                         const std::vector<std::string>& expectedUsers) {
    return join(wire::JoinKind::Create, name, options, expectedUsers);
}

bool Network::joinOrCreateRoom(const std::string& name, const RoomOptions& options,
                               const std::vector<std::string>& expectedUsers) {
    return join(wire::JoinKind::JoinOrCreate, name, options, expectedUsers);
}

bool Network::joinRoom(const std::string& name) {
    return join(wire::JoinKind::Join, name, {}, {});
}

bool Network::joinRandomRoom() {
    return join(wire::JoinKind::JoinRandom, {}, {}, {});
}

bool Network::leaveRoom() {
    if (!client_.inRoom()) return false;
    // Objects go at once, without waiting for the relay to confirm, so the caller must not use
    // pointers to them after leaveRoom.
    clearRoomState();
    return client_.leaveRoom();
}

const Player* Network::localPlayer() const {
    auto* room = client_.room();
    return room ? room->player(client_.localActor()) : nullptr;
}

const Player* Network::masterClient() const {
    auto* room = client_.room();
    return room ? room->player(room->masterClientId) : nullptr;
}

bool Network::isMasterClient() const {
    auto* room = client_.room();
    return room && room->masterClientId == client_.localActor();
}

std::uint32_t Network::setRoomProperties(const PropertyTable& values, const PropertyTable& expected) {
    std::uint32_t id = client_.setProperties(values, expected);
    if (id == 0)
        log().warning("net", "room properties not sent: {}",
                      client_.inRoom() ? "too large, or a text not UTF-8" : "not in a room");
    return id;
}

std::uint32_t Network::setRoomOpen(bool open) {
    // No expected values go along, so this change, like the two below, is unconditional.
    return setRoomProperties({{kIsOpenKey, PropertyValue{open}}});
}

std::uint32_t Network::setRoomVisible(bool visible) {
    return setRoomProperties({{kIsVisibleKey, PropertyValue{visible}}});
}

std::uint32_t Network::setMaxPlayers(int maxPlayers) {
    return setRoomProperties({{kMaxPlayersKey, PropertyValue{static_cast<std::int32_t>(maxPlayers)}}});
}

bool Network::findFriends(const std::vector<std::string>& userIds) {
    // Request id 0 means that nothing was sent and no onFriendListUpdate will follow.
    if (client_.findFriends(userIds) == 0) {
        log().warning("net", "friend lookup not sent: {}",
                      client_.isReady() ? "too many ids, or one too long or not UTF-8" : "not connected");
        return false;
    }
    return true;
}

// ---- remote calls ----

void Network::sendRpc(NetworkView& view, std::string_view method, RpcTarget target,
                      std::vector<RpcArg> args) {
    if (!client_.inRoom()) {
        log().warning("net", "call {} on view {} dropped: not in a room", method, view.viewId);
        return;
    }
    // Other clients find the view by its id alone, so a call on a view without one could not be
    // delivered.
    if (view.viewId <= 0) {
        log().error("net", "call {} dropped: the view of {} has no id", method, view.gameObject().name());
        return;
    }
    // Sent before it runs here, so calls the handler makes follow it everywhere.
    if (!client_.sendRpc(view.viewId, target, std::string(method), args)) {
        log().error("net", "call {} on view {} dropped: too large for the relay, or a text not UTF-8", method,
                    view.viewId);
        return;
    }
    // For the remaining targets nothing runs during this call.
    if (wire::runsLocallyAtOnce(target)) {
        // Saved and restored because calls nest. If a handler running for actor 3 sends a call
        // that also runs here, currentRpcSender gives the local actor inside that call and must
        // give 3 again afterwards.
        int before = rpcSender_;
        rpcSender_ = client_.localActor();
        view.deliver(method, args);
        rpcSender_ = before;
    }
}

void Network::onRpc(const wire::RpcEvent& event) {
    NetworkView* view = findView(event.viewId);
    if (!view && goneViews_.count(event.viewId)) {
        // Sent before the sender heard that the object went (the boss leaving the course): normal.
        log().info("net", "call {} for view {} dropped: the view is gone here", event.method, event.viewId);
        return;
    }
    if (!view) {
        log().error("net", "call {} for view {} dropped: no such view here", event.method, event.viewId);
        return;
    }
    int before = rpcSender_;
    rpcSender_ = event.sender;
    // The handler may destroy the view's object, so nothing below reads view again.
    view->deliver(event.method, event.args);
    rpcSender_ = before;
}

void Network::registerView(NetworkView& view) {
    // Ids are reused once numbering starts over, so a newly registered view must lose the mark its
    // predecessor left. Otherwise a later miss on this id would pass as a normal late call.
    goneViews_.erase(view.viewId);
    for (auto& r : views_)
        if (r.get() == &view) return;
    views_.emplace_back(&view);
}

void Network::unregisterView(NetworkView& view) {
    // Remembers the id so that onRpc can tell a late call from one to a view that never existed.
    // Views without an id leave no mark.
    if (view.viewId > 0) goneViews_.insert(view.viewId);
    std::erase_if(views_, [&](const engine::Ref<NetworkView>& r) { return !r || r.get() == &view; });
}

NetworkView* Network::findView(int viewId) {
    // Without this, looking up 0 could match any view that has not been given an id yet.
    if (viewId <= 0) return nullptr;
    for (auto& r : views_)
        if (auto* v = r.get(); v && v->viewId == viewId) return v;
    // Scene views of objects never active yet have not registered themselves.
    for (auto& o : world().objects()) {
        if (o->destroyed()) continue;
        for (auto* v : o->getComponents<NetworkView>())
            if (v->viewId == viewId) {
                // Registering makes the next lookup succeed in the first loop. An id nobody has
                // costs a walk over all objects of the world each time.
                registerView(*v);
                return v;
            }
    }
    return nullptr;
}

// ---- network objects ----

void Network::registerTemplate(const std::string& name, TemplateBuilder builder) {
    // Registering a name again replaces its builder; objects already built keep their form.
    templates_[name] = std::move(builder);
}

engine::SceneObject& Network::staging() {
    // The reference goes empty if the staging object is destroyed, and the next build then makes a
    // new one.
    if (!staging_) {
        auto& o = world().createObject("[network staging]");
        o.setActive(false);
        o.setKeepAcrossScenes(true);
        staging_ = &o;
    }
    return *staging_;
}

// Builds under an inactive parent, so no component wakes before its view ids are set.
engine::SceneObject* Network::build(const std::string& templateName, engine::Vec3 position,
                                    engine::Quat rotation, std::vector<NetworkView*>& views) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        log().error("net", "no template '{}' registered, instantiation dropped", templateName);
        return nullptr;
    }
    engine::SceneObject& root = world().createObject(templateName, &staging());
    root.transform.localPosition = position;
    root.transform.localRotation = rotation;
    it->second(root);
    views.clear();
    root.getComponentsInChildren<NetworkView>(views, true);
    // The root is still under the inactive staging object. The caller must either adopt it or
    // destroy it, or it stays there asleep.
    return &root;
}

void Network::adopt(engine::SceneObject& root, int owner, const std::vector<int>& viewIds,
                    const std::vector<NetworkView*>& views) {
    // Ids and views are paired by position, so both lists must have the same length and hold at
    // least one entry; both callers check the lengths first.
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->setInstantiated(viewIds[i], owner);
        registerView(*views[i]);
    }
    objects_[viewIds.front()] = NetObject{&root, owner, viewIds};
    // Last on purpose: leaving the staging parent lets components wake, and their first code may
    // already send calls or look up views, which needs the ids and tables set above.
    root.setParent(nullptr, true);
}

std::vector<int> Network::allocateViewIds(std::size_t count) {
    // Only this client's objects matter, since other actors number theirs from their own blocks.
    std::set<int> used;
    for (auto& [first, o] : objects_)
        if (o.owner == client_.localActor()) used.insert(o.viewIds.begin(), o.viewIds.end());
    std::vector<int> ids;
    // Each actor has its own block of ids, so clients can number objects without asking anyone.
    // With blocks of 1000, say, actor 3 would use 3001 to 3999.
    int base = client_.localActor() * wire::kViewsPerActor;
    // At most one lap through the block, so a full block ends the loop and no id is picked twice.
    for (int tries = 0; tries < wire::kViewsPerActor - 1 && ids.size() < count; ++tries) {
        int id = base + nextViewNumber_;
        // Cycles from 1 to kViewsPerActor - 1 and skips 0: with blocks of 1000, 998 is followed by
        // 999 and 999 by 1. Carrying on from the last number delays the reuse of freed ids, so
        // late messages for an old object seldom meet a new one.
        nextViewNumber_ = nextViewNumber_ % (wire::kViewsPerActor - 1) + 1;
        if (!used.count(id)) ids.push_back(id);
    }
    // All or nothing: a partial set would leave views without ids, and callers read an empty
    // result as failure.
    if (ids.size() < count) ids.clear();
    return ids;
}

engine::SceneObject* Network::instantiate(const std::string& templateName, engine::Vec3 position,
                                          engine::Quat rotation, int /*group*/) {
    if (!client_.inRoom()) {
        log().error("net", "instantiate {}: not in a room", templateName);
        return nullptr;
    }
    std::vector<NetworkView*> views;
    // Built before ids are allocated because only the finished hierarchy tells how many views need
    // one.
    engine::SceneObject* root = build(templateName, position, rotation, views);
    if (!root) return nullptr;
    // Stays empty if either check below fails, which is how the later test knows not to send.
    std::vector<int> ids;
    if (views.empty() || views.size() > wire::kMaxViewsPerObject) {
        log().error("net", "template '{}' needs 1 to {} network views, has {}", templateName,
                    wire::kMaxViewsPerObject, views.size());
    } else if ((ids = allocateViewIds(views.size())).empty()) {
        log().error("net", "instantiate {}: no free view ids", templateName);
    }
    wire::Instantiate msg;
    msg.templateName = templateName;
    msg.position = {position.x, position.y, position.z};
    msg.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    msg.viewIds.assign(ids.begin(), ids.end());
    // The relay hears of the object before any of its components can send a call on it.
    if (ids.empty() || !client_.sendInstantiate(msg)) {
        // The failures that left ids empty have been logged above, so only a failed send is
        // reported here.
        if (!ids.empty()) log().error("net", "instantiate {}: could not be sent", templateName);
        world().destroy(*root);
        return nullptr;
    }
    adopt(*root, client_.localActor(), ids, views);
    return root;
}

void Network::onInstantiate(const wire::InstantiateEvent& event) {
    const auto& m = event.object;
    // An object already known by its first view id is not built twice.
    if (objects_.count(m.viewIds.front())) return;
    std::vector<NetworkView*> views;
    engine::SceneObject* root = build(m.templateName, {m.position[0], m.position[1], m.position[2]},
                                      {m.rotation[0], m.rotation[1], m.rotation[2], m.rotation[3]}, views);
    if (!root) return;
    // Ids are matched to views by position, so with differing counts calls and streams would reach
    // the wrong views or none.
    if (views.size() != m.viewIds.size()) {
        log().error("net", "template '{}' has {} views here, {} on its owner; instantiation dropped",
                    m.templateName, views.size(), m.viewIds.size());
        world().destroy(*root);
        return;
    }
    adopt(*root, event.owner, std::vector<int>(m.viewIds.begin(), m.viewIds.end()), views);
}

bool Network::destroy(engine::SceneObject& object) {
    auto it = objects_.end();
    for (auto o = objects_.begin(); o != objects_.end(); ++o)
        if (o->second.root.get() == &object) it = o;
    // Not a root, so try the object's own view: a child carrying one of the listed ids stands for
    // the whole network object, and the whole object is destroyed.
    if (it == objects_.end())
        if (auto* view = object.getComponent<NetworkView>())
            for (auto o = objects_.begin(); o != objects_.end(); ++o)
                if (std::count(o->second.viewIds.begin(), o->second.viewIds.end(), view->viewId)) it = o;
    if (it == objects_.end()) {
        log().error("net", "destroy {}: not a network object", object.name());
        return false;
    }
    if (it->second.owner != client_.localActor()) {
        log().error("net", "destroy {}: owned by actor {}, not by this client", object.name(),
                    it->second.owner);
        return false;
    }
    // The first view id names the object on every client; onDestroy looks it up by the same key.
    client_.sendDestroy(it->first);
    // Copied out because erasing the entry drops its reference. The entry goes first so that code
    // run by the destruction no longer finds the object listed; the root itself may already be
    // gone.
    engine::Ref<engine::SceneObject> root = it->second.root;
    objects_.erase(it);
    if (root) world().destroy(*root);
    return true;
}

void Network::onDestroy(std::int32_t viewId) {
    auto it = objects_.find(viewId);
    // An id not listed is ignored, for instance when the object was already destroyed locally.
    if (it == objects_.end()) return;
    engine::Ref<engine::SceneObject> root = it->second.root;
    log().info("net", "view {} of actor {} destroyed by its owner", viewId, it->second.owner);
    objects_.erase(it);
    if (root) world().destroy(*root);
}

void Network::destroyObjectsOf(int owner) {
    // Collected first and destroyed after the loop, because destruction comes back through
    // onObjectDestroyed, which erases from objects_ and could invalidate the iterator.
    std::vector<engine::Ref<engine::SceneObject>> doomed;
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (owner == 0 || it->second.owner == owner) {
            doomed.push_back(it->second.root);
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    // Each reference is tested when its turn comes, as destroying one object may have taken a
    // later one with it.
    for (auto& r : doomed)
        if (r) world().destroy(*r);
}

void Network::onObjectDestroyed(engine::SceneObject& object) {
    // Covers objects destroyed through the world rather than through destroy(). Only the local
    // entry goes; the relay is told nothing.
    std::erase_if(objects_, [&](const auto& kv) { return kv.second.root.get() == &object; });
}

void Network::clearRoomState() {
    destroyObjectsOf(0);
    // Numbers kept from an earlier room would make onStream reject fresh data: after 500, a sender
    // starting again at 1 would go unheard until 501.
    lastStreamSeq_.clear();
    sendTimer_ = 0;
    // Starting over is possible because no object of this client is left to hold an id.
    nextViewNumber_ = 1;
}

// ---- streams ----

void Network::writeStreams() {
    const Room* room = client_.room();
    // A send rate of zero or less switches streams off, and the check also guards the division
    // below.
    if (!room || client_.state() != ClientState::Joined || settings_.sendRate <= 0) return;
    double interval = 1.0 / settings_.sendRate;
    // Unscaled time keeps the send rate steady when the game is slowed or paused.
    sendTimer_ += world().clock().unscaledDeltaTime();
    // The small tolerance absorbs rounding: six frames of 1/60 s may add up to just under 0.1 and
    // would otherwise wait for a seventh.
    if (sendTimer_ + 1e-9 < interval) return;
    // Carries the remainder so the average rate holds: at 10 per second, 0.116 leaves 0.016. After
    // a hitch of 0.35 the remainder of 0.25 exceeds one interval and is dropped, so no burst
    // follows.
    sendTimer_ = sendTimer_ - interval > interval ? 0 : sendTimer_ - interval;
    if (room->playerCount() < 2) return;  // nobody to read them

    std::erase_if(views_, [](const engine::Ref<NetworkView>& r) { return !r; });
    std::vector<wire::StreamEntry> batch;
    std::size_t batchBytes = 16;
    // Iterates over a copy because onSerializeView runs game code that may register or remove
    // views; the references show which of them died meanwhile.
    for (auto& r : std::vector<engine::Ref<NetworkView>>(views_)) {
        NetworkView* view = r.get();
        if (!view || !view->isMine() || !view->gameObject().activeInHierarchy() || !view->hasObservers())
            continue;
        std::vector<protocol::relay::StreamSegment> segments;
        bool any = false;
        for (auto& o : view->liveObservers()) {
            ViewStream w = ViewStream::writer();
            o.observer->onSerializeView(w);
            any = any || w.count() > 0;
            // Added even when the observer wrote nothing, because the reader pairs segments with
            // observers by position.
            segments.push_back(w.values());
        }
        if (!any) continue;
        auto data = protocol::relay::encodeSegments(segments);
        if (data.empty() || data.size() > wire::kMaxStreamEntryBytes) {
            log().error("net", "stream of view {} too large or a text not UTF-8, not sent", view->viewId);
            continue;
        }
        std::size_t entryBytes = 6 + data.size();
        // Sends the batch before an entry would overfill it. As the count starts at 16 and 16 more
        // are held back, the entries of one batch may total at most kMaxStreamDatagram - 32.
        if (batchBytes + entryBytes > wire::kMaxStreamDatagram - 16 ||
            batch.size() == wire::kMaxStreamEntries) {
            client_.sendStream(std::move(batch));
            // The vector was moved from, so it is cleared to a known empty state before reuse.
            batch.clear();
            batchBytes = 16;
        }
        batch.push_back({view->viewId, std::move(data)});
        batchBytes += entryBytes;
    }
    if (!batch.empty()) client_.sendStream(std::move(batch));
}

void Network::onStream(const wire::StreamEvent& event) {
    StreamInfo info{event.sender, event.seq, world().clock().realTime()};
    for (auto& entry : event.entries) {
        NetworkView* view = findView(entry.viewId);
        if (!view || view->isMine()) continue;  // not built yet, or ours by now
        // A missing entry starts at 0, meaning nothing heard yet. The key includes the sender
        // because numbers from different actors cannot be compared.
        auto& last = lastStreamSeq_[{entry.viewId, event.sender}];
        // Channel order is not relied on: after 7, both a late 6 and a repeated 7 are dropped.
        if (last != 0 && event.seq <= last) continue;  // older than what we showed
        // Noted before decoding, so a malformed entry also uses up its number.
        last = event.seq;
        std::vector<protocol::relay::StreamSegment> segments;
        if (!protocol::relay::decodeSegments(entry.data, segments)) {
            log().warning("net", "malformed stream for view {} dropped", entry.viewId);
            continue;
        }
        auto observers = view->liveObservers();
        for (std::size_t i = 0; i < observers.size(); ++i) {
            // An observer beyond the segments received is still called, with an empty reader, so
            // onSerializeView must cope with finding no values. Surplus segments are ignored.
            ViewStream r = ViewStream::reader(
                i < segments.size() ? segments[i] : protocol::relay::StreamSegment{}, info);
            observers[i].observer->onSerializeView(r);
        }
    }
}

}  // namespace dv::services::net
