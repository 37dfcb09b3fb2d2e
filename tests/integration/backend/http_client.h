/*
 * Sends JSON requests to a server on the loopback address and turns every outcome, a missing
 * answer included, into a Reply the test can inspect. A player is set up in a fixed order: an
 * account gives a credential, the credential buys a proof, and a Register call with that proof
 * ties the player to an open session. The helpers check their status with EXPECT, so a failure is
 * recorded without ending the test.
 */
#pragma once
// A plain synchronous client of the backend's HTTP contract for tests.
#include <httplib.h>

#include <optional>
#include <string>

#include "contract/json.h"

namespace dv::testing {

using contract::Json;

struct Reply {
    int status = 0;  // 0: no answer
    Json body;       // parsed when the answer is JSON
    std::string text;
};

// The credential is only exchanged for proofs; game calls carry a proof or a session and not the
// credential itself.
struct Account {
    std::string id, name, credential;
};

class BackendHttp {
public:
    explicit BackendHttp(int port) : client_("127.0.0.1", port) {
        // Bounded waits turn a hanging server into a failed check and keep the test run from
        // stalling.
        client_.set_connection_timeout(5);
        client_.set_read_timeout(10);
        client_.set_tcp_nodelay(true);
    }

    Reply post(const std::string& path, const Json& body, const std::string& session = {}) {
        httplib::Headers headers;
        // An empty session sends no Authorization header at all, which is how tests make a call
        // without a session.
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        return reply(client_.Post(path.c_str(), headers, body.dump(), "application/json"));
    }
    Reply get(const std::string& path) { return reply(client_.Get(path.c_str())); }

    Account createAccount(const std::string& name) {
        Reply r = post("/signin/v1/accounts", Json{{"name", name}});
        EXPECT_EQ(r.status, 201) << r.text;
        return Account{r.body.value("id", ""), r.body.value("name", ""), r.body.value("credential", "")};
    }
    std::string proofFor(const Account& a) {
        Reply r = post("/signin/v1/proofs", Json{{"id", a.id}, {"credential", a.credential}});
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body.value("proof", "");
    }
    std::string newSession() {
        Reply r = post("/v1/sessions", Json::object());
        EXPECT_EQ(r.status, 201) << r.text;
        return r.body.value("session", "");
    }
    Reply call(const std::string& session, const std::string& set, const std::string& op, const Json& args,
               const std::optional<std::string>& proof = std::nullopt) {
        Json body{{"args", args}};
        // The proof sits next to args in the body, not inside it, and is left out entirely when
        // none is given.
        if (proof) body["proof"] = *proof;
        return post("/v1/call/" + set + "/" + op, body, session);
    }
    // A new device account registered as a player; answers the session.
    std::string registerPlayer(const Account& a, const std::string& version) {
        std::string s = newSession();
        Reply r = call(s, "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", version}}, proofFor(a));
        EXPECT_EQ(r.status, 200) << r.text;
        return s;
    }

private:
    static Reply reply(const httplib::Result& res) {
        Reply r;
        // Without an HTTP answer the defaults stand: status 0, a null body and empty text.
        if (!res) return r;
        r.status = res->status;
        r.text = res->body;
        // Parsing does not throw. Plain text such as the answer of /healthz gives a discarded
        // body, and the test reads text instead.
        r.body = Json::parse(res->body, nullptr, false);
        return r;
    }
    httplib::Client client_;
};

}  // namespace dv::testing
