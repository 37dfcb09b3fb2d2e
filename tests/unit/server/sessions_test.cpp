// The backend's client sessions on both engines: expiry, touches, logins, the cap, and what the
// table keeps of a token.
#include "server/backend/sessions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/store/postgres_connection.h"
#include "server/store/sqlite_connection.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

using server::backend::SessionRegistry;

constexpr std::int64_t kLifetime = 60;  // a lookup writes back after 60 / 24 = 2 s
constexpr size_t kCap = 3;

// What a step does to token number `token` (created by an earlier Create step).
enum class Do { Create, Wait, LogIn, FindsPlayer, FindsAnonymous, FindsNothing, Rows };
// The fields are filled by position, so a Wait or Rows step writes a 0 for the token it does not
// use, just to reach n: {Do::Wait, 0, 40} waits 40 s.
struct Step {
    Do what;
    int token = 0;       // -1: a token this registry never made
    std::int64_t n = 0;  // Wait: seconds; Rows: the rows stored; LogIn / FindsPlayer: player number
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Some sums behind the cases. In use: three waits of 40 s make 120 s, twice the lifetime, but no
// gap is over 60. Touch share: the lookup at 1 s is under 2 s and writes nothing, so after 60 s
// more the stored time is 61 s old. Full table: token 0 was looked up at 1015, so at 1020 the
// oldest use is token 1's, from 1005, and the fourth creation drops it.
const Case kCases[] = {
    {"an unknown token names no one", {{Do::Create, 0}, {Do::FindsNothing, -1}, {Do::FindsAnonymous, 0}}},
    {"a session idle longer than its lifetime is gone, and its row with it",
     {{Do::Create, 0}, {Do::Wait, 0, kLifetime + 1}, {Do::FindsNothing, 0}, {Do::Rows, 0, 0}}},
    {"a session in use outlives its lifetime",
     {{Do::Create, 0},
      {Do::Wait, 0, 40},
      {Do::FindsAnonymous, 0},
      {Do::Wait, 0, 40},
      {Do::FindsAnonymous, 0},
      {Do::Wait, 0, 40},
      {Do::FindsAnonymous, 0}}},
    {"a lookup sooner than the touch share writes nothing back",
     {{Do::Create, 0},
      {Do::Wait, 0, 1},
      {Do::FindsAnonymous, 0},
      {Do::Wait, 0, kLifetime},
      {Do::FindsNothing, 0}}},
    {"a login names its player on that session only",
     {{Do::Create, 0},
      {Do::Create, 1},
      {Do::LogIn, 0, 7},
      {Do::FindsPlayer, 0, 7},
      {Do::FindsAnonymous, 1},
      {Do::LogIn, -1, 8},
      {Do::Rows, 0, 2}}},
    {"a second login names the later player",
     {{Do::Create, 0}, {Do::LogIn, 0, 1}, {Do::LogIn, 0, 2}, {Do::FindsPlayer, 0, 2}}},
    {"a full table drops the least recently used",
     {{Do::Create, 0},
      {Do::Wait, 0, 5},
      {Do::Create, 1},
      {Do::Wait, 0, 5},
      {Do::Create, 2},
      {Do::Wait, 0, 5},
      {Do::FindsAnonymous, 0},
      {Do::Wait, 0, 5},
      {Do::Create, 3},
      {Do::Rows, 0, 3},
      {Do::FindsNothing, 1},
      {Do::FindsAnonymous, 0},
      {Do::FindsAnonymous, 2},
      {Do::FindsAnonymous, 3}}},
    {"expired sessions leave as new ones come, unlooked-up",
     {{Do::Create, 0},
      {Do::Create, 1},
      {Do::Wait, 0, kLifetime + 1},
      {Do::Create, 2},
      {Do::Rows, 0, 1},
      {Do::FindsAnonymous, 2}}},
};

// Each TEST_P below runs once per engine named in the instantiation.
class SessionsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // The store starts without seed data, so the rows counted are the ones a test creates.
        db_ = TestStore::make(GetParam(), /*seed=*/false);
        DV_SKIP_UNLESS_ENGINE(db_);
    }
    SessionRegistry registry() {
        // The clock reads now_ at each call, so a test moves the registry's time by changing the
        // field, without sleeping. The registry works on the current db_ store and must be made
        // again when db_ is replaced.
        return SessionRegistry(
            db_->store(), [this] { return now_; }, kLifetime, kCap);
    }

    std::int64_t now_ = 1000;
    std::unique_ptr<TestStore> db_;
};
INSTANTIATE_TEST_SUITE_P(Engines, SessionsTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         engineName);

TEST_P(SessionsTest, TheRulesOfExpiryTouchLoginAndCap) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The previous case's registry went out of scope with its loop pass, so nothing still uses
        // the store that is replaced here.
        db_ = TestStore::make(GetParam(), /*seed=*/false);  // a fresh table and clock per case
        ASSERT_TRUE(db_);
        now_ = 1000;
        SessionRegistry sessions = registry();
        std::vector<std::string> tokens;
        // Turns a step's token number into the token's text. at() throws for a number that no
        // earlier Create step made, so a mistake in the table cannot read past the vector.
        auto tokenOf = [&](int n) {
            return n < 0 ? std::string("made-up-token") : tokens.at(static_cast<size_t>(n));
        };
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.what) {
                case Do::Create: {
                    auto token = sessions.create();
                    ASSERT_TRUE(token.ok()) << token.error().message;
                    // A token's number is its place in this vector. The number written in a Create
                    // step is not read, so it has to follow the order of creation.
                    tokens.push_back(*token);
                    break;
                }
                case Do::Wait:
                    now_ += s.n;
                    break;
                case Do::LogIn:
                    // A login on an unknown token must succeed too: the case with token -1 passes
                    // here, and the Rows step after it shows that no row was added.
                    ASSERT_TRUE(sessions.logIn(tokenOf(s.token), "player-" + std::to_string(s.n)).ok());
                    break;
                case Do::Rows: {
                    auto rows = sessions.size();
                    ASSERT_TRUE(rows.ok());
                    EXPECT_EQ(*rows, static_cast<size_t>(s.n));
                    break;
                }
                // The three Finds steps share one lookup. The outer result says whether the store
                // answered, the optional inside it whether there is such a session, and playerKey
                // whether someone logged in on it.
                default: {
                    auto found = sessions.find(tokenOf(s.token));
                    ASSERT_TRUE(found.ok()) << found.error().message;
                    if (s.what == Do::FindsNothing) {
                        EXPECT_FALSE(found->has_value());
                        // Leaves the switch before the checks below, which need a session to look
                        // at.
                        break;
                    }
                    ASSERT_TRUE(found->has_value());
                    if (s.what == Do::FindsAnonymous)
                        EXPECT_FALSE((*found)->playerKey);
                    else
                        EXPECT_EQ((*found)->playerKey, "player-" + std::to_string(s.n));
                }
            }
        }
    }
}

// With a larger cap the rows are counted only now and then; between counts the table must still
// stay under the cap, and the newest sessions are the ones kept.
TEST_P(SessionsTest, AFloodOfNewSessionsNeverGrowsTheTablePastItsCap) {
    constexpr size_t kFloodCap = 256;  // counted once every 4 creations
    SessionRegistry sessions(
        db_->store(), [this] { return now_; }, kLifetime, kFloodCap);
    std::vector<std::string> tokens;
    for (int i = 0; i < 600; ++i) {
        // Twenty sessions share each second, so the oldest ones are often tied on their time.
        if (i % 20 == 0) ++now_;  // 30 s in all, inside the lifetime: only the cap removes
        auto token = sessions.create();
        ASSERT_TRUE(token.ok()) << token.error().message;
        tokens.push_back(*token);
        auto rows = sessions.size();
        ASSERT_TRUE(rows.ok());
        // Checked after each creation; a look at the end alone would miss a table that grew past
        // the cap between two counts. Of the 600 sessions at least 344 have to go.
        ASSERT_LE(*rows, kFloodCap) << "after " << i + 1;
    }
    auto rows = sessions.size();
    ASSERT_TRUE(rows.ok());
    // The lower bound is 252 rows, so a registry that clears far more than it needs to does not
    // pass.
    EXPECT_GE(*rows, kFloodCap - 4);
    EXPECT_FALSE(sessions.find(tokens.front())->has_value()) << "the oldest went";
    EXPECT_TRUE(sessions.find(tokens.back())->has_value()) << "the newest stays";
}

TEST_P(SessionsTest, TokensAreLongAndDistinctAndMalformedOnesNameNoOne) {
    SessionRegistry sessions = registry();
    auto a = sessions.create(), b = sessions.create();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(*a, *b);
    EXPECT_GE(a->size(), 40u);
    // Nothing at all, a very long text, and a live token with its first character cut off or one
    // added. Each must be an ordinary "not found", not an error and not a near match.
    for (const std::string& bad : {std::string(), std::string(4096, 'A'), a->substr(1), *a + "x"}) {
        auto found = sessions.find(bad);
        ASSERT_TRUE(found.ok());
        EXPECT_FALSE(found->has_value()) << bad.size() << " bytes";
    }
}

// A login is written by the call's own transaction: one that rolls back leaves the session
// anonymous, one that commits names the player.
TEST_P(SessionsTest, ALoginIsKeptOrLostWithTheCallsTransaction) {
    SessionRegistry sessions = registry();
    auto token = sessions.create();
    ASSERT_TRUE(token.ok());
    // The rollback comes first: after a committed login the session would have a player, and the
    // anonymous check could not hold.
    for (bool commit : {false, true}) {
        auto tx = db_->store().begin(server::store::TxMode::Write);
        ASSERT_TRUE(tx.ok());
        ASSERT_TRUE(sessions.logIn(**tx, *token, "player-key").ok());
        if (commit) {
            ASSERT_TRUE((*tx)->commit().ok());
        }
        // Ends the transaction before the lookup below. In the first pass nothing was committed,
        // so this is where the login is lost.
        tx->reset();
        auto found = sessions.find(*token);
        ASSERT_TRUE(found.ok() && found->has_value());
        EXPECT_EQ((*found)->playerKey, commit ? std::optional<std::string>("player-key") : std::nullopt)
            << (commit ? "committed" : "rolled back");
    }
}

// Everything the engine holds of the table, as bytes: SQLite's file and its log, or every
// PostgreSQL row as text.
std::string storedBytes(TestStore& db) {
    std::string all;
    if (db.sqlite()) {
        // With write-ahead logging, fresh rows may still be in the "-wal" file and not in the main
        // one, so both are read. A file that does not exist adds nothing.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(db.sqliteFile().string() + suffix, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }
    auto conn = db.postgres()->acquire();
    // ASSERT needs a function that returns void, so the failure is noted here and the next line
    // returns early.
    EXPECT_TRUE(conn.ok());
    if (!conn) return all;
    // The cast turns the whole row into text, so a token kept in any column would show up.
    PGresult* r = PQexec((*conn)->raw(), "SELECT s::text FROM client_sessions s");
    for (int i = 0; i < PQntuples(r); ++i) all += PQgetvalue(r, i, 0);
    // The values belong to the result, so it is freed only after the loop has copied them.
    PQclear(r);
    db.postgres()->release(std::move(*conn));
    return all;
}

TEST_P(SessionsTest, TheTableKeepsTheTokensHashNeverTheToken) {
    SessionRegistry sessions = registry();
    auto token = sessions.create();
    ASSERT_TRUE(token.ok());
    ASSERT_TRUE(sessions.logIn(*token, "player-key").ok());
    std::string bytes = storedBytes(*db_);
    // The hash and the player must be found first. Without them, the missing token below could
    // just mean that the wrong bytes were read.
    EXPECT_NE(bytes.find(SessionRegistry::hashOf(*token)), std::string::npos)
        << "the row was not where we looked";
    EXPECT_NE(bytes.find("player-key"), std::string::npos);
    EXPECT_EQ(bytes.find(*token), std::string::npos) << "the token itself is stored";
}

// A store that fails must not read as "no such session": the client would drop a good one.
TEST_P(SessionsTest, AFailingStoreIsAnErrorNotAnUnknownSession) {
    SessionRegistry sessions = registry();
    auto token = sessions.create();
    ASSERT_TRUE(token.ok());
    // Dropping the table makes the registry's statements fail while the connection itself still
    // works.
    if (db_->sqlite()) {
        ASSERT_TRUE(
            db_->sqlite()
                ->write([](server::store::SqliteConnection& c) -> server::store::StoreResult<dv::Done> {
                    if (c.exec("DROP TABLE client_sessions") != SQLITE_OK)
                        return server::store::storeFail(server::store::StoreError::Kind::Unavailable, "drop");
                    return dv::Done{};
                })
                .ok());
    } else {
        auto conn = db_->postgres()->acquire();
        ASSERT_TRUE(conn.ok());
        ASSERT_TRUE((*conn)->simple("DROP TABLE client_sessions").ok());
        // The connection goes back to the pool before the registry needs one for the calls below.
        db_->postgres()->release(std::move(*conn));
    }
    // An unknown token gives an ok result with nothing in it, so a result that is not ok is what
    // tells the two apart. The same goes for logIn, which succeeds on an unknown token as long as
    // the table is there.
    EXPECT_FALSE(sessions.find(*token).ok());
    EXPECT_FALSE(sessions.create().ok());
    EXPECT_FALSE(sessions.logIn(*token, "p").ok());
}

}  // namespace
}  // namespace dv::testing
