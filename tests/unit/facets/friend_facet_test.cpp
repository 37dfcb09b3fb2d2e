// Nicknames held by one profile only, and friends that persist, over both store engines.
#include "unit/facets/backend_fixture.h"

namespace dv::testing {
namespace {

using contract::BackendError;

// Changes nicknames, registers players and adds friends through call(), then checks the answers,
// the friend lists and the stored profiles. The first suite covers who may hold a nickname, from
// the operations down to a direct insert into the store. The second relies on that rule, because
// AddFriend finds its target by nickname. Players must sign in before they can change a name or
// use the friend operations, and the order of sign-ins decides who holds a contested name.
class NicknameRuleTest : public BackendTest {};
DV_INSTANTIATE_ENGINES(NicknameRuleTest);

// Accepted names run from 6 to 25 characters, counted as characters and not bytes. The cases share
// one player, so each accepted name replaces the one before it.
TEST_P(NicknameRuleTest, ChangeUsernameRefusesAHeldNameAndThePanelsLengthRule) {
    TestClient ada = signedIn("dev-a", "AdaRunner");
    TestClient bob = signedIn("dev-b", "BobRunner");
    // An empty refusal means the change must succeed.
    struct Case {
        const char* asked;
        std::optional<BackendError::Kind> refusal;
    };
    // The last case has nine bytes, well inside the length limits. It is refused because FF and FE
    // never occur in valid UTF-8.
    const Case cases[] = {
        {"AdaRunner", BackendError::Kind::NicknameTaken},  // Ada's: Bob may not read her messages
        {"BobRunner", std::nullopt},                       // his own name again
        {"adarunner", std::nullopt},                       // a different text
        {"Short", BackendError::Kind::BadArguments},       // 5 characters
        {"SixSix", std::nullopt},
        {"TwentyFiveCharactersLong!", std::nullopt},
        {"TwentySixCharactersLong!!!", BackendError::Kind::BadArguments},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::nullopt},  // six characters in twelve bytes
        {"Bad\xFF\xFEName", BackendError::Kind::BadArguments},
    };
    for (const auto& k : cases) {
        auto r = call(bob, "UsernameFacet", "ChangeUsername", Json{{"newUsername", k.asked}});
        if (k.refusal) {
            ASSERT_FALSE(r.ok()) << k.asked;
            EXPECT_EQ(r.error().kind, *k.refusal) << k.asked;
        } else {
            ASSERT_TRUE(r.ok()) << k.asked << ": " << r.error().message;
            EXPECT_EQ((*r)["nickname"], k.asked);
        }
    }
    // Bob's refused request for this name must not have changed its holder.
    EXPECT_EQ(stored("dev-a")->nickname, "AdaRunner");
}

// The sign-in order matters: the first id gets the plain name, and later ones get the first free
// number, starting at 2.
TEST_P(NicknameRuleTest, ANewPlayerWhoseGameServicesNameIsHeldGetsAFreeVariant) {
    signedIn("dev-a", "Runner");
    signedIn("dev-b", "Runner");
    signedIn("dev-c", "Runner");
    EXPECT_EQ(stored("dev-a")->nickname, "Runner");
    EXPECT_EQ(stored("dev-b")->nickname, "Runner2");
    EXPECT_EQ(stored("dev-c")->nickname, "Runner3");
    // A returning player keeps the name it has.
    signedIn("dev-b", "Runner");
    // The name sent is held by dev-a, but an existing profile is not renamed at login, so no
    // Runner4 appears.
    EXPECT_EQ(stored("dev-b")->nickname, "Runner2");
}

// Inserts straight into the store, past the checks in the operations, to show that the store
// itself keeps nicknames unique.
TEST_P(NicknameRuleTest, TheStoreRefusesASecondProfileWithANicknameHowEverItIsWritten) {
    signedIn("dev-a", "AdaRunner");
    auto tx = store().begin(server::store::TxMode::Write);
    ASSERT_TRUE(tx.ok());
    auto copy = (*tx)->insert("e_PlayerProfile", Json{{"id", "dev-x"}, {"nickname", "AdaRunner"}});
    // The insert itself must report the conflict. The transaction is not committed here, so an
    // error that came only at commit would fail this test.
    ASSERT_FALSE(copy.ok());
    EXPECT_EQ(copy.error().kind, server::store::StoreError::Kind::Conflict);
}

class FriendFacetTest : public BackendTest {
protected:
    // Uses EXPECT because ASSERT needs a function that returns void. After a failed call it
    // returns an empty list, so a test that expects no friends still fails through the recorded
    // error.
    std::vector<std::string> friendsOf(TestClient& c) {
        auto r = call(c, "FriendFacet", "GetFriends");
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().message);
        return r ? r->get<std::vector<std::string>>() : std::vector<std::string>{};
    }
    // A failed ASSERT here leaves only this helper. The test goes on, already marked as failed.
    void add(TestClient& c, const std::string& nickname) {
        auto r = call(c, "FriendFacet", "AddFriend", Json{{"nickname", nickname}});
        ASSERT_TRUE(r.ok()) << nickname << ": " << r.error().message;
    }
};
DV_INSTANTIATE_ENGINES(FriendFacetTest);

using Names = std::vector<std::string>;

// A friend is listed only when both players have added each other. The test goes through a
// one-sided request, the accept, a repeated accept, new sessions and a rename.
TEST_P(FriendFacetTest, ARequestAcceptedMakesBothFriendsAcrossSessionsAndNicknameChanges) {
    TestClient ada = signedIn("dev-a", "AdaRunner");
    TestClient bob = signedIn("dev-b", "BobRunner");
    signedIn("dev-c", "CyRunner");

    add(ada, "BobRunner");  // Ada sends the request: her own choice only
    // The request shows on neither side until it is answered.
    EXPECT_EQ(friendsOf(ada), Names{});
    EXPECT_EQ(friendsOf(bob), Names{});
    add(bob, "AdaRunner");  // Bob accepts
    add(bob, "AdaRunner");  // a second accept stores nothing twice

    // A restart: new sessions read what the store kept.
    TestClient ada2 = signedIn("dev-a", "AdaRunner");
    TestClient bob2 = signedIn("dev-b", "BobRunner");
    // Exactly one name is expected, so the repeated accept must not have produced a second entry.
    EXPECT_EQ(friendsOf(ada2), Names{"BobRunner"});
    EXPECT_EQ(friendsOf(bob2), Names{"AdaRunner"});

    ASSERT_TRUE(call(bob2, "UsernameFacet", "ChangeUsername", Json{{"newUsername", "RobertRuns"}}).ok());
    // Ada did nothing after the rename, yet her list shows the new name. The list therefore
    // follows the friend's current nickname, not the text given to AddFriend.
    EXPECT_EQ(friendsOf(ada2), Names{"RobertRuns"});
}

// An unknown nickname and the caller's own are both Refused, while a caller without a login gets
// NotLoggedIn even for a nickname that exists.
TEST_P(FriendFacetTest, AddFriendRefusesUnknownOwnAndAnonymousCalls) {
    TestClient ada = signedIn("dev-a", "AdaRunner");
    TestClient anonymous{};
    struct Case {
        // A pointer, because call() takes the client by reference and may update its playerKey.
        TestClient* caller;
        const char* nickname;
        BackendError::Kind refusal;
    };
    const Case cases[] = {
        {&ada, "Nobody", BackendError::Kind::Refused},
        {&ada, "AdaRunner", BackendError::Kind::Refused},
        {&anonymous, "AdaRunner", BackendError::Kind::NotLoggedIn},
    };
    for (const auto& k : cases) {
        auto r = call(*k.caller, "FriendFacet", "AddFriend", Json{{"nickname", k.nickname}});
        ASSERT_FALSE(r.ok()) << k.nickname;
        EXPECT_EQ(r.error().kind, k.refusal) << k.nickname;
    }
    auto r = call(anonymous, "FriendFacet", "GetFriends");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, BackendError::Kind::NotLoggedIn);
}

}  // namespace
}  // namespace dv::testing
