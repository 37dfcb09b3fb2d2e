/*
 * Gives a scene object its network identity: who owns it, which calls reach it and whose state it
 * streams. A view registers with the world's Network on creation and leaves it on destruction, and
 * outgoing calls go through that same Network. An incoming call is offered to the RpcReceiver
 * components of the view's own object. Observers are held as raw pointers in the order they were
 * added, paired with a lifetime token where they have one.
 */
#include "services/net/network_view.h"

#include <algorithm>

#include "engine/world.h"
#include "services/net/network.h"

namespace dv::services::net {

Network& NetworkView::network() const {
    return world().system<Network>();
}

void NetworkView::onCreate() {
    network().registerView(*this);
}

void NetworkView::onDestroy() {
    network().unregisterView(*this);
}

// An instantiated owner wins over the room's master. With master 3, scene view 12 gives 3, while a
// view set to owner 2 stays 2 whoever is master.
int NetworkView::ownerActorNr() const {
    if (instantiatedOwner_ != 0) return instantiatedOwner_;
    const Room* room = network().currentRoom();
    return isSceneView() && room ? room->masterClientId : 0;
}

bool NetworkView::isMine() const {
    const Network& net = network();
    return net.inRoom() && ownerActorNr() != 0 && ownerActorNr() == net.localActorNumber();
}

const Player* NetworkView::owner() const {
    const Room* room = network().currentRoom();
    return room ? room->player(ownerActorNr()) : nullptr;
}

void NetworkView::sendRpc(std::string_view method, RpcTarget target, std::vector<RpcArg> args) {
    network().sendRpc(*this, method, target, std::move(args));
}

void NetworkView::setInstantiated(int id, int ownerActor) {
    viewId = id;
    instantiatedOwner_ = ownerActor;
}

// One match on any component counts as success. An int sent to a method taking a float sets named
// but not called, which picks the wrong-arguments message.
bool NetworkView::deliver(std::string_view method, const std::vector<RpcArg>& args) {
    // A receiver may add or destroy components while it runs; walk a snapshot.
    std::vector<engine::Ref<engine::Component>> components;
    for (auto& c : gameObject().components()) components.emplace_back(c.get());
    bool called = false, named = false;
    for (auto& ref : components) {
        auto* receiver = dynamic_cast<RpcReceiver*>(ref.get());
        if (!receiver) continue;
        auto outcome = receiver->rpcHandlers().call(method, args);
        called = called || outcome == RpcHandlerTable::Outcome::Called;
        named = named || outcome != RpcHandlerTable::Outcome::NoSuchName;
    }
    if (!called && !gameObject().activeInHierarchy()) {
        // An object not yet in play here (the boss before it enters this client's course) has
        // no receivers awake: a call from a player further on is dropped, as the object's own
        // state reaches this client with its streams.
        log().info("net", "call {} on view {} ({}) dropped: not in play here", method, viewId, gameObject().name());
        return false;
    }
    if (!called)
        log().error("net", "call {}{} on view {} ({}) dropped: {}", method, describeArgs(args), viewId,
                    gameObject().name(),
                    named ? "no method takes these arguments" : "no method of that name");
    return called;
}

void NetworkView::addObserved(StreamObserver& observer) {
    for (auto& o : observed_)
        if (o.observer == &observer) return;
    // An empty weak_ptr also reports expired, so hasLife keeps observers without a token from
    // being pruned.
    auto* life = dynamic_cast<engine::Lifetime*>(&observer);
    observed_.push_back({&observer, life ? life->token() : std::weak_ptr<char>{}, life != nullptr});
}

void NetworkView::removeObserved(StreamObserver& observer) {
    std::erase_if(observed_, [&](const Observed& o) { return o.observer == &observer; });
}

// Destroyed observers still count here until liveObservers prunes them.
bool NetworkView::hasObservers() const {
    return !observed_.empty();
}

// Returns a copy, so adding or removing observers while walking it is harmless to the loop.
std::vector<NetworkView::Observed> NetworkView::liveObservers() {
    std::erase_if(observed_, [](const Observed& o) { return o.hasLife && o.life.expired(); });
    return observed_;
}

}  // namespace dv::services::net
