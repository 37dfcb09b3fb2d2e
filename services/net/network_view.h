#pragma once
// A network identity on a scene object. Scene views carry an id below 1000 set in scene data and
// belong to the room's current master; views of network-instantiated objects get actor×1000+n
// from Network and belong to the creator. Calls sent on a view run on the components of its own
// object that registered a method of that name and argument list (RpcReceiver).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "services/net/rpc.h"
#include "services/net/types.h"
#include "services/net/view_stream.h"

namespace dv::services::net {

class Network;

class NetworkView : public engine::Component {
  public:
    int viewId = 0;

    void onCreate() override;
    void onDestroy() override;

    bool isSceneView() const { return viewId > 0 && viewId < protocol::relay::kViewsPerActor; }
    // The owner's actor number: the creator, or the master for a scene view (0 when in no room).
    int ownerActorNr() const;
    // This client owns the view (and writes its streams).
    bool isMine() const;
    const Player* owner() const;

    template <typename... A>
    void RPC(std::string_view method, RpcTarget target, A&&... args) {
        sendRpc(method, target, std::vector<RpcArg>{toArg(std::forward<A>(args))...});
    }
    void sendRpc(std::string_view method, RpcTarget target, std::vector<RpcArg> args);

    // Observers in the order their segments travel (the same on every client).
    void addObserved(StreamObserver& observer);
    void removeObserved(StreamObserver& observer);
    bool hasObservers() const;

    // Used by Network.
    void setInstantiated(int id, int ownerActor);
    bool instantiated() const { return instantiatedOwner_ != 0; }
    // Runs the call on this object's receivers; false (and one error line) when none matched.
    bool deliver(std::string_view method, const std::vector<RpcArg>& args);
    struct Observed {
        StreamObserver* observer;
        std::weak_ptr<char> life;  // empty when the observer is not a component
        bool hasLife;
    };
    std::vector<Observed> liveObservers();

  private:
    Network& network() const;
    int instantiatedOwner_ = 0;
    std::vector<Observed> observed_;
};

}  // namespace dv::services::net
