// The store's contract on both engines: revisions, unique ids, path queries, persistence.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/facets/queries.h"
#include "server/operator_data.h"
#include "server/query/sql.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

using contract::Json;
using server::store::runQueryText;
using server::store::StoreError;
using server::store::TxMode;

// Runs the same document store checks against SQLite and Postgres, plus one SQLite-only check of
// query plans and reopening. SetUp makes the store, and most tests write through a Write
// transaction, commit it, then look at the result through a fresh Read transaction. The meta
// returned by an insert links the steps: its key finds the document again and its revision is what
// a later replace is compared with. A transaction that goes out of scope uncommitted rolls back,
// and several tests rely on this. Fixed query texts and the operator data functions are checked
// against the same stored data.
class StoreTest : public ::testing::TestWithParam<Engine> {
protected:
    // GoogleTest builds a new fixture object for each test and calls this before the body, so a
    // test can use store() at once and holds its own TestStore.
    void SetUp() override {
        db_ = TestStore::make(GetParam());
        DV_SKIP_UNLESS_ENGINE(db_);
    }
    server::store::Store& store() { return db_->store(); }
    // Commits before returning, so transactions begun later can see the profile. The checks are
    // EXPECT and not ASSERT because ASSERT returns from the function without a value, which
    // doesn't compile in a method returning EntityMeta.
    contract::EntityMeta insertProfile(const std::string& id, const std::string& nickname) {
        auto tx = store().begin(TxMode::Write);
        auto meta = (*tx)->insert("e_PlayerProfile", Json{{"id", id}, {"nickname", nickname}});
        EXPECT_TRUE(meta.ok()) << (meta ? "" : meta.error().message);
        EXPECT_TRUE((*tx)->commit().ok());
        return *meta;
    }
    std::unique_ptr<TestStore> db_;
};
// Each TEST_P above the suite's name runs once per engine listed here; the plain TEST at the end
// does not.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST_P(StoreTest, AReplaceWithAStaleRevisionIsAConflict) {
    auto meta = insertProfile("p1", "One");
    {
        auto tx = store().begin(TxMode::Write);
        // The insert left revision 1, which meta still carries, so this replace matches and moves
        // the document to 2. The new revision lives in next; meta is deliberately left at 1 for
        // the second attempt.
        auto next = (*tx)->replace("e_PlayerProfile", meta, Json{{"id", "p1"}, {"nickname", "Two"}});
        ASSERT_TRUE(next.ok());
        EXPECT_EQ(next->revision, 2);
        ASSERT_TRUE((*tx)->commit().ok());
    }
    auto tx = store().begin(TxMode::Write);
    auto stale = (*tx)->replace("e_PlayerProfile", meta, Json{{"id", "p1"}, {"nickname", "Lost"}});
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().kind, StoreError::Kind::Conflict);
    // Ends the refused write transaction before the reader opens, so the checks below see
    // committed state: still "Two" at revision 2.
    tx->reset();
    auto read = store().begin(TxMode::Read);
    auto doc = (*read)->get("e_PlayerProfile", meta.key);
    ASSERT_TRUE(doc.ok() && doc->has_value());
    EXPECT_EQ((*doc)->body["nickname"], "Two");
    EXPECT_EQ((*doc)->meta.revision, 2);
}

TEST_P(StoreTest, TwoProfilesCannotShareAnId) {
    insertProfile("same", "A");
    auto tx = store().begin(TxMode::Write);
    // The nicknames differ, so the shared id alone must cause the refusal. It shows up at the
    // insert, before any commit, and with the same Conflict kind as a stale revision.
    auto second = (*tx)->insert("e_PlayerProfile", Json{{"id", "same"}, {"nickname", "B"}});
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().kind, StoreError::Kind::Conflict);
}

TEST_P(StoreTest, AnUncommittedTransactionChangesNothing) {
    {
        auto tx = store().begin(TxMode::Write);
        ASSERT_TRUE((*tx)->insert("e_PlayerProfile", Json{{"id", "ghost"}, {"nickname", "G"}}).ok());
    }
    auto tx = store().begin(TxMode::Read);
    // Looks the profile up by id, since the dropped insert's key was not kept. A missing profile
    // is a successful query with no rows, not an error.
    auto rows = runQueryText(**tx, server::facets::kFindPlayerQuery, {{"id", Json("ghost")}}, 1);
    ASSERT_TRUE(rows.ok());
    EXPECT_TRUE(rows->empty());
}

// Writers on many threads (which SQLite's engine groups into shared transactions): every write
// answered Ok is kept and already visible to a new reader when the answer comes; a write that
// fails or is dropped, among them, takes nothing and no one else's write with it.
TEST_P(StoreTest, ConcurrentWritesAreKeptAloneAndVisibleWhenAnswered) {
    auto counter = insertProfile("counter", "Counter");
    insertProfile("taken", "Taken");
    constexpr int kThreads = 8, kRounds = 40;
    std::atomic<int> kept{0};
    std::atomic<bool> unseen{false};
    // Returns -1 when the read fails or finds nothing. That is below any value a writer stores (1
    // or more), so a failed read also counts as unseen.
    auto valueNow = [&](auto& tx) {
        auto doc = tx->get("e_PlayerProfile", counter.key);
        return doc && doc->has_value() ? (*doc)->body.value("count", 0) : -1;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Repeats the round until its replace is accepted. Each pass begins a new
                // transaction and reads the counter again, because a retry with the old revision
                // would conflict again.
                for (;;) {
                    auto tx = store().begin(TxMode::Write);
                    ASSERT_TRUE(tx.ok()) << tx.error().message;
                    auto doc = (*tx)->get("e_PlayerProfile", counter.key);
                    ASSERT_TRUE(doc.ok() && doc->has_value());
                    // The inserted profile has no count field, so the first writer reads 0 and
                    // stores 1.
                    int next = (*doc)->body.value("count", 0) + 1;
                    Json body = (*doc)->body;
                    body["count"] = next;
                    auto replaced = (*tx)->replace("e_PlayerProfile", (*doc)->meta, body);
                    if (!replaced && replaced.error().kind == StoreError::Kind::Conflict) continue;  // another came first
                    ASSERT_TRUE(replaced.ok()) << replaced.error().message;
                    // The replace has already succeeded here, so leaving without a commit must
                    // undo it; otherwise the final count would exceed kept.
                    if (i % 4 == 1) break;  // dropped: rolls back
                    if (i % 4 == 2) {       // a unique key refused: the caller drops the write
                        // The profile "taken" was inserted before the threads started, so this id
                        // is always refused. The counter's replace in the same transaction is
                        // given up with it.
                        auto dup = (*tx)->insert("e_PlayerProfile", Json{{"id", "taken"}, {"nickname", "T" + std::to_string(t)}});
                        EXPECT_FALSE(dup.ok());
                        break;
                    }
                    ASSERT_TRUE((*tx)->commit().ok());
                    ++kept;
                    auto read = store().begin(TxMode::Read);
                    // Compares with less-than because other threads may have moved on: after
                    // writing 5 a reader may find 7, but finding 4 means the answered commit was
                    // not yet visible.
                    if (valueNow(*read) < next) unseen = true;
                    break;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(unseen) << "a write was answered before a reader could see it";
    auto read = store().begin(TxMode::Read);
    EXPECT_EQ(valueNow(*read), kept.load());
    // Of every four rounds, those with remainder 0 and 3 commit. That is 20 of 40 rounds per
    // thread, so 8 threads keep 160 writes.
    EXPECT_EQ(kept.load(), kThreads * kRounds / 2);
}

TEST_P(StoreTest, AccountsAddedFromManyThreadsAreAllKept) {
    constexpr int kThreads = 8, kEach = 60;
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Thread and round number make each id unique, so none of the 480 inserts has a
                // reason to collide and any failure counts.
                std::string id = "acc-" + std::to_string(t) + "-" + std::to_string(i);
                if (!store().insertAccount({id, "N", "hash", 1})) ++failed;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(failed.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        // Looks up just the last account of each thread, such as "acc-0-59"; the failure counter
        // covers the rest.
        auto found = store().findAccount("acc-" + std::to_string(t) + "-" + std::to_string(kEach - 1));
        EXPECT_TRUE(found && found->has_value()) << t;
    }
}

TEST_P(StoreTest, QueriesReturnPathsDocumentsAndNothingForMissingPaths) {
    auto meta = insertProfile("q1", "Quinn");
    auto tx = store().begin(TxMode::Read);
    auto whole = runQueryText(**tx, server::facets::kFindPlayerQuery, {{"id", Json("q1")}}, 1);
    ASSERT_TRUE(whole.ok() && whole->size() == 1);
    EXPECT_EQ((*whole)[0]["_key"], meta.key);
    EXPECT_EQ((*whole)[0]["_rev"], 1);
    EXPECT_EQ((*whole)[0]["nickname"], "Quinn");

    // An expected nullptr stands for JSON null, meaning the path does not exist. It must stay
    // distinct from a stored price of 0.
    struct Case {
        const char* type;
        const char* name;
        const char* currency;
        Json expected;
    };
    const Case cases[] = {
        {"character", "taiga", "normal", 5000},
        {"character", "taiga", "premium", 100},
        {"skin", "igor_2", "normal", 0},           // stored as 0: not sold for silver
        {"character", "nobody", "normal", nullptr},
        {"character", "taiga", "gold", nullptr},
        {"nothing", "taiga", "normal", nullptr},
        {"character", "taiga\" OR 1=1 --", "normal", nullptr},
        {"$", "taiga", "normal", nullptr},         // path syntax in a name is only a name
    };
    for (const auto& c : cases) {
        auto v = runQueryText(
            **tx, server::facets::kPriceQuery,
            {{"itemType", Json(c.type)}, {"itemName", Json(c.name)}, {"currency", Json(c.currency)}}, 1);
        ASSERT_TRUE(v.ok()) << c.name << ": " << v.error().message;
        // A missing path still yields one row, holding null. No row at all would mean the price
        // document itself was not found.
        ASSERT_EQ(v->size(), 1u) << "one price document";
        EXPECT_EQ((*v)[0], c.expected) << c.type << "/" << c.name << "/" << c.currency;
    }
    auto season = runQueryText(**tx, server::facets::kSeasonQuery, {}, 1);
    ASSERT_TRUE(season.ok());
    EXPECT_EQ(season->at(0), 1);
}

TEST_P(StoreTest, OperatorEditsAreVisibleToTheFixedQueries) {
    ASSERT_TRUE(server::setSeason(store(), 4).ok());
    ASSERT_TRUE(server::setGameVersion(store(), "2.0.0").ok());
    ASSERT_TRUE(server::setPrice(store(), "dogtag", "comet", "premium", 75).ok());
    EXPECT_EQ(*server::readSeason(store()), 4);
    EXPECT_EQ(*server::readPrice(store(), "dogtag", "comet", "premium"), 75);
    // Only the premium price was set, so the other currency of the new item reads as 0 and not as
    // an error.
    EXPECT_EQ(*server::readPrice(store(), "dogtag", "comet", "normal"), 0);
    // An unknown currency and a negative price are both refused by the setter.
    EXPECT_FALSE(server::setPrice(store(), "dogtag", "comet", "gems", 5).ok());
    EXPECT_FALSE(server::setPrice(store(), "dogtag", "comet", "normal", -1).ok());
    auto tx = store().begin(TxMode::Read);
    EXPECT_EQ(runQueryText(**tx, server::facets::kGameVersionQuery, {}, 1)->at(0), "2.0.0");
}

TEST_P(StoreTest, SeedingTwiceKeepsTheOperatorsEdits) {
    ASSERT_TRUE(server::setSeason(store(), 7).ok());
    auto seeded = server::seedOperatorCollections(store(), *server::builtInSeed());
    ASSERT_TRUE(seeded.ok());
    // False reports that this call seeded nothing, because operator data was already there; season
    // 7 must therefore survive.
    EXPECT_FALSE(*seeded);
    EXPECT_EQ(*server::readSeason(store()), 7);
}

TEST(SqliteStore, ProfileLookupsUseTheirIndexesAndSurviveReopening) {
    // Declared first, so it is destroyed last, after both stores that use the file inside it.
    TemporaryDirectory dir;
    auto file = dir.path() / "dashvale.db";
    {
        auto s = server::store::SqliteStore::open(file);
        ASSERT_TRUE(s.ok());
        for (const char* q : {server::facets::kFindPlayerQuery, server::facets::kNicknameQuery,
                              server::facets::kFindNicknameAnyCaseQuery, server::facets::kRewardClaimsQuery}) {
            auto parsed = server::query::parseQuery(q);
            std::string param = parsed->filter->param;
            auto sql = server::query::toSql(*parsed, {{param, Json("x")}}, server::query::SqlDialect::Sqlite, 1);
            std::string plan;
            for (const auto& line : (*s)->explain(sql->text)) plan += line + "\n";
            // SQLite's plan names the index it searches with, while a full table scan has no such
            // text. The prefix e_ ties the match to the entity indexes.
            EXPECT_NE(plan.find("USING INDEX e_"), std::string::npos) << q << "\n" << plan;
        }
        // Destroyed at the end of the block before the store it came from, so the file is closed
        // when it is opened again below.
        auto tx = (*s)->begin(TxMode::Write);
        ASSERT_TRUE((*tx)->insert("e_PlayerProfile", Json{{"id", "kept"}, {"nickname", "K"}}).ok());
        ASSERT_TRUE((*tx)->commit().ok());
    }
    auto reopened = server::store::SqliteStore::open(file);
    ASSERT_TRUE(reopened.ok());
    auto tx = (*reopened)->begin(TxMode::Read);
    auto rows = runQueryText(**tx, server::facets::kFindPlayerQuery, {{"id", Json("kept")}}, 1);
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows->size(), 1u);
}

}  // namespace
}  // namespace dv::testing
