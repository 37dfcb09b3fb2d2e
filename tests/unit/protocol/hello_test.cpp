// The hello check the relay and the chat service share: each refusal names its reason, and a
// hello is let in only with a ticket for its user id and, when it names one, its nickname.
#include <gtest/gtest.h>

#include <ctime>

#include "protocol/hello.h"
#include "protocol/message.h"

using namespace dv::protocol;

namespace {

// The version and the size limit are the test's own numbers, handed to checkHello as parameters,
// so these tests do not depend on what either service uses.
constexpr std::uint8_t kTestVersion = 3;
constexpr std::size_t kTestMaxDatagram = 512;

// One key pair and one clock reading serve a whole test. Tickets expire relative to `now` and the
// check is given the same `now`, so the time a test takes to run cannot change a verdict.
struct HelloFixture {
    KeyPair key = generateKeyPair();
    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));

    // A negative `expiresIn` makes a ticket that has already run out. Another `signer` makes a
    // forged one, because check() verifies with the fixture's own public key whoever signed.
    std::string ticket(const std::string& user, const std::string& nickname, std::int64_t expiresIn = 600,
                       const KeyPair* signer = nullptr) const {
        return signTicket({user, nickname, now + expiresIn}, (signer ? *signer : key).secretKey);
    }
    // User, nickname and ticket text are independent, so a hello can contradict the ticket it
    // carries.
    std::vector<std::uint8_t> hello(const std::string& user, const std::string& nickname,
                                    const std::string& ticketText) const {
        return encode(Hello{kTestVersion, user, nickname, ticketText});
    }
    dv::Expected<Ticket, const char*> check(std::span<const std::uint8_t> datagram) const {
        return checkHello(datagram, {kTestVersion, kTestMaxDatagram, key.publicKey, now});
    }
};

}  // namespace

TEST(HelloCheck, EachRefusalSaysWhy) {
    HelloFixture f;
    KeyPair other = generateKeyPair();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> datagram;
        const char* why;
    };
    auto oversized = f.hello("ana", "", f.ticket("ana", "Ana"));
    // 512 + 1 = 513 bytes, one more than the limit passed to the check.
    oversized.resize(kTestMaxDatagram + 1);
    // The hello and its ticket are good up to the last byte, so only the leftover zero can cause
    // the refusal.
    auto trailing = f.hello("ana", "", f.ticket("ana", "Ana"));
    trailing.push_back(0);
    // Every ticket but the forged, expired and missing ones is properly signed and current, which
    // lets those cases reach the comparison with the hello. In "no user id" the hello and the
    // ticket agree on an empty id, and that still counts as a mismatch.
    const Case cases[] = {
        {"empty datagram", {}, "no valid hello"},
        {"another message type", {2, kTestVersion, 0, 0, 0, 0, 0, 0}, "no valid hello"},
        {"a byte after the ticket", trailing, "no valid hello"},
        {"beyond the datagram limit", oversized, "no valid hello"},
        {"another version", encode(Hello{kTestVersion + 1, "ana", "", f.ticket("ana", "Ana")}),
         "protocol version differs"},
        {"forged ticket", f.hello("ana", "", f.ticket("ana", "Ana", 600, &other)), "ticket refused"},
        {"expired ticket", f.hello("ana", "", f.ticket("ana", "Ana", -1)), "ticket refused"},
        {"no ticket", f.hello("ana", "", ""), "ticket refused"},
        {"ticket of another user", f.hello("ana", "", f.ticket("bo", "Ana")), "ticket is for another user"},
        {"no user id", f.hello("", "", f.ticket("", "Ana")), "ticket is for another user"},
        {"another nickname", f.hello("ana", "Bo", f.ticket("ana", "Ana")), "ticket is for another nickname"},
        {"the nickname in other case", f.hello("ana", "ana", f.ticket("ana", "Ana")),
         "ticket is for another nickname"},
        {"a nickname where the ticket has none", f.hello("ana", "Ana", f.ticket("ana", "")),
         "ticket is for another nickname"},
    };
    for (const auto& c : cases) {
        auto result = f.check(c.datagram);
        // This has to be an ASSERT: an accepted hello has no error for the next line to read.
        ASSERT_FALSE(result) << c.what;
        EXPECT_STREQ(result.error(), c.why) << c.what;
    }
}

TEST(HelloCheck, LetsInTheTicketsUserWithItsNicknameOrNone) {
    HelloFixture f;
    // An empty nickname in the hello claims nothing, so it passes against a ticket that has one.
    for (const char* nickname : {"", "Çiğdem"}) {
        auto result = f.check(f.hello("ana", nickname, f.ticket("ana", "Çiğdem")));
        ASSERT_TRUE(result) << "nickname \"" << nickname << "\": " << result.error();
        EXPECT_EQ(result->userId, "ana");
        EXPECT_EQ(result->nickname, "Çiğdem") << "the ticket's nickname, whatever the hello said";
    }
}
