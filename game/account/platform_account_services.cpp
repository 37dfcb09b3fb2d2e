/*
 * Adapts the sign-in and the backend client of the services layer to the interfaces the account
 * scenes use, and installs them in a world. useServerAccountServices builds both adapters, which
 * hand their calls on to the wrapped objects. The backend adapter and the world's AccountServices
 * share one client, so a call through either reaches the same object.
 */
#include "game/account/platform_account_services.h"

#include "engine/world.h"

namespace dv::game {

namespace {
class ServerSignIn : public GameServicesSignIn {
  public:
    ServerSignIn(const std::string& url, const std::filesystem::path& dir, const std::string& name)
        : signIn_(url, dir, name) {}
    bool isActivated() const override { return activated_; }
    // Activation is a flag kept here; the wrapped sign-in is not told, and authenticate does not
    // look at it.
    void activate() override { activated_ = true; }
    bool isAuthenticated() const override { return signIn_.isInitialised(); }
    bool hasFailed() const override { return signIn_.failed(); }
    bool authenticate() override { return signIn_.startSignIn(); }
    std::string localUserId() const override { return signIn_.localUserId(); }
    std::string localUserName() const override { return signIn_.localUserName(); }
    engine::Async<ProofResult> freshProof() override { return signIn_.freshProof(); }

  private:
    services::GameServicesSignIn signIn_;
    bool activated_ = false;
};

class ServerBackend : public BackendCalls {
  public:
    explicit ServerBackend(std::shared_ptr<services::BackendClient> client) : client_(std::move(client)) {}
    engine::Async<CallResult> call(std::string set, std::string operation, services::Json args,
                                   std::optional<std::string> proof) override {
        // What counts is whether a proof was given, not what it holds: an empty string still goes
        // through callWithProof.
        if (proof)
            return client_->callWithProof(std::move(set), std::move(operation), std::move(args),
                                          std::move(*proof));
        return client_->call(std::move(set), std::move(operation), std::move(args));
    }

  private:
    std::shared_ptr<services::BackendClient> client_;
};
}  // namespace

void useServerAccountServices(engine::World& world, const std::string& backendUrl,
                              const std::filesystem::path& profileDir, const std::string& newAccountName) {
    auto& services = world.system<AccountServices>();
    services.signIn = std::make_shared<ServerSignIn>(backendUrl, profileDir, newAccountName);
    // Made before the backend, which becomes a second owner of it.
    services.client = std::make_shared<services::BackendClient>(backendUrl);
    services.backend = std::make_shared<ServerBackend>(services.client);
}

}  // namespace dv::game
