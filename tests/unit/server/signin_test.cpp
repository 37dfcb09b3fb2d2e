// The sign-in provider's accounts and proofs: only an unexpired proof the provider signed for
// exactly that id passes.
#include <gtest/gtest.h>

#include <atomic>

#include "server/signin/signin_provider.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

using server::signin::SigninError;
using server::signin::SigninProvider;

// Runs the sign-in provider over a test store, once for each engine in the suite, with a clock the
// tests move by hand. SetUp makes the store, then a provider with a fresh key pair that reads the
// time from now. A test creates an account, trades its id and credential for a proof, and checks
// the proof against an id. provider_ is declared after db_, so it is destroyed first and does not
// outlive the store it uses.
class SigninTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        db_ = TestStore::make(GetParam(), false);
        DV_SKIP_UNLESS_ENGINE(db_);
        provider_ = std::make_unique<SigninProvider>(db_->store(), protocol::generateKeyPair(), [this] { return now.load(); });
    }
    std::atomic<std::int64_t> now{1'700'000'000};
    std::unique_ptr<TestStore> db_;
    std::unique_ptr<SigninProvider> provider_;
};
INSTANTIATE_TEST_SUITE_P(Engines, SigninTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST_P(SigninTest, AProofProvesItsAccountForAFewMinutes) {
    auto account = provider_->createAccount("Ada Runner");
    ASSERT_TRUE(account.ok());
    EXPECT_EQ(account->name, "Ada Runner");
    auto proof = provider_->issueProof(account->id, account->credential);
    ASSERT_TRUE(proof.ok());
    EXPECT_EQ(proof->expiresAtUnix, now + server::signin::kProofLifetimeSeconds);
    EXPECT_TRUE(provider_->verifyProof(proof->proof, account->id));
    EXPECT_FALSE(provider_->verifyProof(proof->proof, account->id + "x")) << "another subject";
    // Moved only after the proof has passed once, so the refusal that follows can be put down to
    // time: one second past the lifetime.
    now += server::signin::kProofLifetimeSeconds + 1;
    EXPECT_FALSE(provider_->verifyProof(proof->proof, account->id)) << "expired";
}

TEST_P(SigninTest, WrongCredentialsAndForgedProofsAreRefused) {
    auto account = provider_->createAccount("Bo");
    ASSERT_TRUE(account.ok());
    for (const std::string& credential : {std::string("wrong"), account->credential + "x", std::string()}) {
        auto proof = provider_->issueProof(account->id, credential);
        ASSERT_FALSE(proof.ok());
        EXPECT_EQ(proof.error().kind, SigninError::Kind::Unauthorized);
    }
    // The credential is genuine but the id is not its own, so a credential alone must not be
    // enough.
    EXPECT_FALSE(provider_->issueProof("dv-unknown", account->credential).ok());

    // Signed by another key, or a real proof with one byte changed.
    auto other = protocol::generateKeyPair();
    // Carries the right account and an expiry 60 seconds ahead, which leaves the signing key as
    // the thing that is wrong.
    std::string forged = protocol::signToken({"dv-proof-v1", {account->id}, now + 60}, other.secretKey);
    EXPECT_FALSE(provider_->verifyProof(forged, account->id));
    auto real = provider_->issueProof(account->id, account->credential);
    std::string tampered = real->proof;
    // An 'A' becomes 'B' and anything else becomes 'A', so the byte is certain to change whatever
    // the token holds there.
    tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(provider_->verifyProof(tampered, account->id));
    EXPECT_FALSE(provider_->verifyProof("", account->id));
}

TEST_P(SigninTest, NamesAreBounded) {
    for (const std::string& bad : {std::string(), std::string(65, 'n'), std::string("tab\there")})
        EXPECT_FALSE(provider_->createAccount(bad).ok()) << bad;
    // Letters and signs outside ASCII take several bytes in UTF-8, and none of these may be
    // mistaken for a control character like the tab above.
    EXPECT_TRUE(provider_->createAccount("Ünïcode Name ✓").ok());
}

}  // namespace
}  // namespace dv::testing
