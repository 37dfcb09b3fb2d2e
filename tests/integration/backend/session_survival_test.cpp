// Sessions live in the store: a player stays signed in across a restart of dashvale-server (a
// clean stop or a kill), on both engines, and two servers sharing one PostgreSQL database each
// answer the sessions the other issued.
#include <gtest/gtest.h>

#include "dv/version.h"
#include "integration/backend/engine_store.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"
#include "protocol/signed_token.h"
#include "server/clock.h"
#include "server/keys.h"

namespace dv::testing {
namespace {

// What a session says of itself: the id of the player it names, "" for none, or the status of
// a refusal ("401" unknown session, "403" anonymous).
std::string whoIs(BackendHttp& http, const std::string& session) {
    Reply r = http.call(session, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
    if (r.status != 200) return std::to_string(r.status);
    return r.body["result"].value("id", "");
}

// The nickname a ticket issued on this session carries, or the refusal's status.
std::string ticketName(BackendHttp& http, const std::string& session, const protocol::PublicKey& key) {
    Reply r = http.post("/v1/tickets", Json::object(), session);
    if (r.status != 200) return std::to_string(r.status);
    auto ticket = protocol::verifyTicket(r.body.value("ticket", ""), key, server::systemUnixNow());
    return ticket ? ticket->nickname : "unverifiable";
}

protocol::PublicKey ticketKey(const std::filesystem::path& keysDir) {
    auto key = server::loadTicketPublicKey(keysDir);
    EXPECT_TRUE(key.ok());
    return key ? *key : protocol::PublicKey{};
}

class SessionSurvivalTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        store_ = std::make_unique<EngineStore>(GetParam(), dir_.path() / "data");
        if (store_->unavailable()) GTEST_SKIP() << EngineStore::kSkipReason;
    }
    std::unique_ptr<ServerProcess> start() { return ServerProcess::start(store_->args(), dir_.path()); }

    TemporaryDirectory dir_;
    std::unique_ptr<EngineStore> store_;
};
INSTANTIATE_TEST_SUITE_P(Engines, SessionSurvivalTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         engineName);

TEST_P(SessionSurvivalTest, ASignedInPlayerStaysSignedInAcrossARestart) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        auto server = start();
        ASSERT_TRUE(server);
        Account a;
        std::string player, anonymous;
        {
            BackendHttp http(server->port());
            a = http.createAccount(killed ? "Killed Runner" : "Stopped Runner");
            player = http.registerPlayer(a, dv::kVersion);
            anonymous = http.newSession();
            ASSERT_EQ(whoIs(http, player), a.id);
        }
        if (killed)
            server->kill();
        else
            ASSERT_EQ(server->stop(), 0) << server->stderrText();

        server = start();
        ASSERT_TRUE(server);
        BackendHttp http(server->port());
        EXPECT_EQ(whoIs(http, player), a.id) << "the same token answers as the same player";
        EXPECT_EQ(ticketName(http, player, ticketKey(store_->dataDir() / "keys")), a.name);
        EXPECT_EQ(whoIs(http, anonymous), "403") << "a session no one logged in stays anonymous";
        EXPECT_EQ(whoIs(http, "made-up-token"), "401");
        ASSERT_EQ(server->stop(), 0) << server->stderrText();
    }
}

// Each server has a data dir of its own (its lock, its SQLite file unused) and both read one
// keys dir, so either one's proofs and tickets are good at the other.
TEST(TwoServersOnOneDatabase, EachAnswersTheSessionsTheOtherIssued) {
    TemporaryDirectory dir;
    EngineStore store(Engine::Postgres, dir.path() / "a");
    if (store.unavailable()) GTEST_SKIP() << EngineStore::kSkipReason;
    const auto keys = dir.path() / "keys";
    auto argsFor = [&](const std::string& name) {
        std::vector<std::string> args = store.args();  // --data-dir DIR/a, --db, --db-schema
        args[1] = (dir.path() / name).string();
        args.insert(args.end(), {"--keys-dir", keys.string()});
        return args;
    };
    auto first = ServerProcess::start(argsFor("a"), dir.path());
    auto second = ServerProcess::start(argsFor("b"), dir.path());
    ASSERT_TRUE(first && second);
    BackendHttp a(first->port()), b(second->port());
    const protocol::PublicKey key = ticketKey(keys);

    Account ada = a.createAccount("Ada Shared");
    std::string onA = a.registerPlayer(ada, dv::kVersion);
    EXPECT_EQ(whoIs(b, onA), ada.id) << "a session issued and logged in on the first server";
    EXPECT_EQ(ticketName(b, onA, key), ada.name);

    // Issued by the second, logged in there with a proof of the first: the first knows it.
    Account bo = a.createAccount("Bo Shared");
    std::string onB = b.newSession();
    EXPECT_EQ(whoIs(a, onB), "403");
    Reply reg = b.call(onB, "LoginFacet", "Register",
                       Json{{"id", bo.id}, {"nickname", bo.name}, {"gameVer", dv::kVersion}}, a.proofFor(bo));
    ASSERT_EQ(reg.status, 200) << reg.text;
    EXPECT_EQ(whoIs(a, onB), bo.id);
    EXPECT_EQ(ticketName(a, onB, key), bo.name);

    // Either one stopping leaves the other answering every session.
    ASSERT_EQ(first->stop(), 0) << first->stderrText();
    EXPECT_EQ(whoIs(b, onA), ada.id);
    EXPECT_EQ(whoIs(b, onB), bo.id);
    ASSERT_EQ(second->stop(), 0) << second->stderrText();
}

}  // namespace
}  // namespace dv::testing
