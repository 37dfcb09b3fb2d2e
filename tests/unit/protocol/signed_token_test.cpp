/*
 * Signs tokens with freshly generated key pairs and checks which of them verify: tickets, general
 * tokens carrying a purpose, and keys taken through hex text and back.
 */
#include <gtest/gtest.h>

#include "protocol/signed_token.h"

using namespace dv::protocol;

TEST(SignedToken, TicketRoundTripAndRefusals) {
    KeyPair key = generateKeyPair();
    KeyPair other = generateKeyPair();
    std::string t = signTicket({"user-1", "Runner", 1000}, key.secretKey);
    // The ticket expires at 1000, and expiry is exclusive: 999 still passes here, while the
    // "expired" case below is refused at exactly 1000.
    auto ok = verifyTicket(t, key.publicKey, 999);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->userId, "user-1");
    EXPECT_EQ(ok->nickname, "Runner");

    std::string tampered = t;
    // Choosing between two letters guarantees the character really changes, whatever the payload
    // encodes to.
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    struct Case { const char* what; std::string token; PublicKey key; std::int64_t now; };
    const Case cases[] = {
        {"expired", t, key.publicKey, 1000},
        {"other key", t, other.publicKey, 10},
        {"tampered payload", tampered, key.publicKey, 10},
        {"no dot", "abc", key.publicKey, 10},
        {"empty", "", key.publicKey, 10},
        {"oversized", std::string(kMaxTokenBytes + 1, 'a'), key.publicKey, 10},
    };
    for (const auto& c : cases) EXPECT_FALSE(verifyTicket(c.token, c.key, c.now)) << c.what;
}

TEST(SignedToken, PurposeKeepsProofsAndTicketsApart) {
    KeyPair key = generateKeyPair();
    std::string proof = signToken({"dv-proof-v1", {"user-1"}, 1000}, key.secretKey);
    // Key and time are both good here, so the purpose alone causes the refusal.
    EXPECT_EQ(verifyToken(proof, kTicketPurpose, key.publicKey, 10).error, TokenError::WrongPurpose);
    EXPECT_TRUE(verifyToken(proof, "dv-proof-v1", key.publicKey, 10).ok());
    // A field holding a line break cannot be signed; signToken reports that with an empty string.
    EXPECT_EQ(signToken({"p", {"line\nbreak"}, 1}, key.secretKey), "");
}

TEST(SignedToken, KeysSurviveHexText) {
    KeyPair key = generateKeyPair();
    auto sk = secretKeyFromHex(toHex(key.secretKey));
    ASSERT_TRUE(sk);
    EXPECT_EQ(toHex(publicKeyOf(*sk)), toHex(key.publicKey));
    EXPECT_FALSE(publicKeyFromHex("zz"));
}
