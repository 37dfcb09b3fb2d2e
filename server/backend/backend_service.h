#pragma once
// The backend's HTTP service: sign-in provider, sessions, operation calls, tickets, time,
// endpoints and health, on one HTTP server (see README "Backend" for the contract).
#include <memory>

#include "server/app.h"
#include "server/backend/operation_runner.h"
#include "server/backend/sessions.h"
#include "server/clock.h"
#include "server/http/http_server.h"
#include "server/keys.h"
#include "server/signin/signin_provider.h"
#include "server/store/store.h"

namespace dv::server::backend {

inline constexpr std::int64_t kTicketLifetimeSeconds = 300;
inline constexpr std::size_t kMaxTicketRoomName = 64;  // the relay's longest room name

class BackendService : public Service {
public:
    BackendService(store::Store& store, Keys keys, std::shared_ptr<const facets::ServerRules> rules,
                   http::HttpLimits limits = {}, UnixClock clock = systemClock());
    ~BackendService() override;

    std::string name() const override { return "backend"; }
    dv::Expected<dv::Done, std::string> start(App& app) override;
    void stop() override;

    int port() const { return http_.port(); }
    SessionRegistry& sessions() { return sessions_; }
    const Keys& keys() const { return keys_; }

private:
    void addRoutes();

    store::Store& store_;
    Keys keys_;
    UnixClock clock_;
    signin::SigninProvider signin_;
    SessionRegistry sessions_;
    OperationRunner runner_;
    http::HttpServer http_;
    App* app_ = nullptr;
};

}  // namespace dv::server::backend
