/*
 * Serves the backend's HTTP routes and turns store, sign-in and operation results into JSON
 * answers with a status and a short error code. A client creates an account, trades its credential
 * for a proof, opens a session, and sends the proof along with a call that logs in; after that the
 * session can obtain a ticket for a relay. The constructor registers the routes, and start() later
 * binds the port and lets requests in. Handlers share the store, the sessions and app_, which the
 * routes treat as possibly null.
 */
#include "server/backend/backend_service.h"

#include "contract/date_time.h"
#include "engine/log.h"
#include "server/backend/time_line.h"
#include "server/operator_data.h"
#include "server/http/json_body.h"

namespace dv::server::backend {

namespace {
using contract::Json;
using http::sendError;

void sendJson(http::Response& res, int status, const Json& body) {
    res.status = status;
    res.setContent(body.dump(), "application/json");
}

// The bearer token of the request, or "" when there is none.
std::string bearerToken(const http::Request& req) {
    std::string h = req.header("Authorization");
    // "bearer " is 7 characters, so a shorter header cannot hold a token. The scheme is compared
    // without regard to case while the token keeps its own: "BEARER aBc" gives "aBc".
    if (h.size() < 7) return {};
    std::string scheme = h.substr(0, 7);
    // The cast to unsigned char is required because std::tolower is undefined for negative char
    // values.
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "bearer " ? h.substr(7) : std::string();
}

struct ErrorStatus {
    int status;
    const char* code;
};

// A store failure: logged here, and the client told to try again.
void sendStorageError(http::Response& res, std::string_view what, const store::StoreError& e) {
    dv::log::error("backend", "{}: {}", what, e.message);
    sendError(res, 503, "storage", "the store failed; try again");
}

// Conflict and Storage share status 503 but differ in code, so a client can tell "busy" from a
// failed store. The 500 after the switch covers a value that matches no case.
ErrorStatus statusOf(contract::BackendError::Kind kind) {
    using K = contract::BackendError::Kind;
    switch (kind) {
        case K::BadArguments: return {400, "bad-arguments"};
        case K::NotLoggedIn: return {403, "not-logged-in"};
        case K::ProofRefused: return {403, "proof-refused"};
        case K::Refused: return {409, "refused"};
        case K::NicknameTaken: return {409, "nickname-taken"};
        case K::Conflict: return {503, "busy"};
        case K::Storage: return {503, "storage"};
        case K::UnknownOperation: return {404, "unknown-operation"};
    }
    return {500, "failed"};
}
}  // namespace

// The handlers added here capture `this`, so the object must stay at its address for as long as
// http_ can run them.
BackendService::BackendService(store::Store& store, Keys keys, std::shared_ptr<const facets::ServerRules> rules,
                               http::HttpLimits limits, UnixClock clock)
    : store_(store),
      keys_(keys),
      clock_(clock),
      signin_(store, keys.signin, clock),
      sessions_(store, clock),
      runner_(store, clock, std::move(rules)),
      http_(limits) {
    addRoutes();
}

// Stops serving before the members that the handlers use are destroyed.
BackendService::~BackendService() { stop(); }

dv::Expected<dv::Done, std::string> BackendService::start(App& app) {
    // Set before http_.start(), so that a handler running on a server thread already finds it.
    app_ = &app;
    dv::HostPort address = app.settings().httpAddress();
    auto port = http_.bind(address.host, address.port);
    if (!port) return dv::unexpected(port.error());
    http_.start();
    // Announces the port that bind returned rather than the configured one, and only after serving
    // has begun, so whoever waits for the printed line can connect at once.
    app.announce("http", address.host + ":" + std::to_string(*port));
    return dv::Done{};
}

// Can run twice, from App::stopAll and again from the destructor, so http_.stop() has to tolerate
// a repeated call.
void BackendService::stop() { http_.stop(); }

void BackendService::addRoutes() {
    auto& r = http_.routes();

    r.get("/healthz", [](const http::Request&, http::Response& res) { res.setContent("ok", "text/plain"); });

    r.get("/time", [this](const http::Request&, http::Response& res) {
        res.setContent(formatTimeLine(clock_()), "text/plain");
    });

    r.get("/v1/endpoints", [this](const http::Request&, http::Response& res) {
        Json body = Json::object();
        // The time-url setting wins; otherwise the URL is built from the http endpoint, which
        // itself prefers the public setting over the bound address.
        std::string timeUrl = app_ ? app_->settings().get("time-url") : std::string();
        if (timeUrl.empty() && app_) timeUrl = "http://" + app_->endpoint("http") + "/time";
        body["relay"] = app_ ? app_->endpoint("relay") : std::string();
        body["chat"] = app_ ? app_->endpoint("chat") : std::string();
        body["time"] = timeUrl;
        sendJson(res, 200, body);
    });

    // The prices BuyPremium charges, for the store's tiles: public, read-only, no session.
    r.get("/v1/prices", [this](const http::Request&, http::Response& res) {
        // Read anew for each request with no copy kept here, so the handler has nothing to refresh
        // after a price edit.
        auto table = readPriceTable(store_);
        if (!table) {
            sendError(res, 503, "storage", "the price table cannot be read");
            return;
        }
        sendJson(res, 200, *table);
    });

    r.post("/signin/v1/accounts", [this](const http::Request& req, http::Response& res) {
        auto body = http::parseJsonObject(req.body);
        // An unparsable body and a missing name both end as an empty `name`, so one check answers
        // both.
        auto name = body ? contract::readText(*body, "name") : std::nullopt;
        if (!name) return sendError(res, 400, "bad-request", "send {\"name\": \"<display name>\"}");
        auto account = signin_.createAccount(*name);
        if (!account) {
            // A BadRequest message describes the caller's input and is passed on. Other kinds are
            // logged in full, and the client gets only a general 503.
            bool bad = account.error().kind == signin::SigninError::Kind::BadRequest;
            if (!bad) dv::log::error("signin", "account not stored: {}", account.error().message);
            return sendError(res, bad ? 400 : 503, bad ? "bad-request" : "storage", bad ? account.error().message : "try again later");
        }
        dv::log::info("signin", "new account {}", account->id);
        Json out = Json::object();
        out["id"] = account->id;
        out["name"] = account->name;
        out["credential"] = account->credential;
        sendJson(res, 201, out);
    });

    r.post("/signin/v1/proofs", [this](const http::Request& req, http::Response& res) {
        auto body = http::parseJsonObject(req.body);
        auto id = body ? contract::readText(*body, "id") : std::nullopt;
        auto credential = body ? contract::readText(*body, "credential") : std::nullopt;
        if (!id || !credential) return sendError(res, 400, "bad-request", "send {\"id\": ..., \"credential\": ...}");
        auto proof = signin_.issueProof(*id, *credential);
        if (!proof) {
            // Only an unavailable store is a 503. Every other failure gets the same 401 text, so
            // the answer does not reveal whether the account exists.
            if (proof.error().kind == signin::SigninError::Kind::Unavailable) {
                dv::log::error("signin", "proof not issued: {}", proof.error().message);
                return sendError(res, 503, "storage", "try again later");
            }
            dv::log::info("signin", "proof refused for an unknown account or a wrong credential");
            return sendError(res, 401, "unauthorized", "unknown account or wrong credential");
        }
        Json out = Json::object();
        out["proof"] = proof->proof;
        out["expiresAt"] = contract::DateTime::fromUnix(proof->expiresAtUnix).toIso();
        sendJson(res, 200, out);
    });

    // A new session belongs to no player yet; a later call ties it to one through keepLogin.
    r.post("/v1/sessions", [this](const http::Request&, http::Response& res) {
        auto token = sessions_.create();
        if (!token) return sendStorageError(res, "session not stored", token.error());
        Json out = Json::object();
        out["session"] = std::move(*token);
        sendJson(res, 201, out);
    });

    // Both names are limited to 1 to 64 letters or underscores by the route itself;
    // /v1/call/LoginFacet/Register yields the set "LoginFacet" and the operation "Register".
    r.post(R"(/v1/call/([A-Za-z_]{1,64})/([A-Za-z_]{1,64}))", [this](const http::Request& req, http::Response& res) {
        std::string token = bearerToken(req);
        auto found = sessions_.find(token);
        // The result has two layers: an outer error means the lookup failed (503), while an empty
        // inner value means there is no such session (401).
        if (!found) return sendStorageError(res, "session lookup", found.error());
        const auto& session = *found;
        if (!session) return sendError(res, 401, "no-session", "send Authorization: Bearer <session from POST /v1/sessions>");
        auto body = http::parseJsonObject(req.body);
        if (!body) return sendError(res, 400, "bad-request", "the body must be a JSON object {\"args\": {...}}");
        CallRequest call;
        call.set = req.matches[1];
        call.operation = req.matches[2];
        call.args = body->contains("args") ? (*body)["args"] : Json::object();
        call.playerKey = session->playerKey;
        // The login is written through the transaction handed in, so it is kept or dropped
        // together with that transaction's other writes. `token` is captured by reference, so the
        // callback must not outlive this request.
        call.keepLogin = [this, &token](store::Transaction& tx, const std::string& playerKey) {
            return sessions_.logIn(tx, token, playerKey);
        };
        if (body->contains("proof")) {
            if (!(*body)["proof"].is_string()) return sendError(res, 400, "bad-request", "proof must be text");
            std::string proof = (*body)["proof"].get<std::string>();
            // Verification waits until the callback is invoked with an id, which ties the proof to
            // that account. Without a "proof" field proofCheck stays unset.
            call.proofCheck = [this, proof](std::string_view id) { return signin_.verifyProof(proof, id); };
        }
        CallOutcome outcome = runner_.call(call);
        if (!outcome.result) {
            const auto& e = outcome.result.error();
            ErrorStatus st = statusOf(e.kind);
            // Server-side failures are logged as errors with their message, refusals as
            // information with only their kind.
            if (st.status >= 500) dv::log::error("backend", "{}/{} failed: {}", call.set, call.operation, e.message);
            else
                dv::log::info("backend", "{}/{} refused: {}", call.set, call.operation,
                              contract::kindName(e.kind));
            // Storage details stay in the log and the client gets a general text. Other kinds send
            // their own message, including Conflict although it is also a 503.
            return sendError(res, st.status, st.code,
                             st.status >= 500 && e.kind == contract::BackendError::Kind::Storage
                                 ? "the store failed; try again"
                                 : e.message);
        }
        Json out = Json::object();
        out["result"] = std::move(*outcome.result);
        sendJson(res, 200, out);
    });

    r.post("/v1/tickets", [this](const http::Request& req, http::Response& res) {
        std::string token = bearerToken(req);
        auto found = sessions_.find(token);
        if (!found) return sendStorageError(res, "session lookup", found.error());
        const auto& session = *found;
        if (!session) return sendError(res, 401, "no-session", "send Authorization: Bearer <session>");
        // 403 rather than 401: the session is valid, but no player has logged in on it.
        if (!session->playerKey) return sendError(res, 403, "not-logged-in", "log in with LoginFacet/Register first");
        // The room the player means to join, if any, picks the relay worker the ticket sends it to.
        std::string room;
        if (!req.body.empty()) {
            auto body = http::parseJsonObject(req.body);
            auto named = body ? contract::readText(*body, "room") : std::nullopt;
            // An empty body or {} means no particular room. A "room" that is not text, or is
            // longer than kMaxTicketRoomName, is refused instead of being ignored.
            if (!body || (body->contains("room") && (!named || named->size() > kMaxTicketRoomName)))
                return sendError(res, 400, "bad-request", "send {} or {\"room\": \"<room name>\"}");
            room = named.value_or("");
        }
        auto tx = store_.begin(store::TxMode::Read);
        // A failed begin is converted to the type that get returns, so the one check below handles
        // both failures. The call inside decltype is never executed.
        auto doc = tx ? (*tx)->get("e_PlayerProfile", *session->playerKey) : decltype((*tx)->get("", ""))(dv::unexpected(tx.error()));
        if (!doc) {
            dv::log::error("backend", "ticket: {}", doc.error().message);
            return sendError(res, 503, "storage", "the store failed; try again");
        }
        // A successful read can still find no document; that case and a profile without a nickname
        // both leave `nickname` empty.
        auto nickname = doc->has_value() ? contract::readText((*doc)->body, "nickname") : std::nullopt;
        if (!nickname) return sendError(res, 403, "not-logged-in", "the logged-in profile is gone");
        // The name comes from the stored profile, not from the request, so a client cannot pick
        // another player's.
        protocol::Ticket ticket{*nickname, *nickname, clock_() + kTicketLifetimeSeconds};
        std::string signed_ = protocol::signTicket(ticket, keys_.ticket.secretKey);
        // signTicket reports a nickname it cannot encode by returning an empty string.
        if (signed_.empty()) return sendError(res, 409, "refused", "this nickname cannot be put in a ticket");
        Json out = Json::object();
        out["ticket"] = signed_;
        // Uses the relay service's placement when one is set, otherwise the general relay
        // endpoint.
        out["relay"] = app_ ? app_->relayFor(room) : std::string();
        sendJson(res, 200, out);
    });
}

}  // namespace dv::server::backend
