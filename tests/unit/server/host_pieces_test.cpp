// The smaller parts of the host: the time line, settings, the data-dir lock, key files
// and request bodies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "server/app.h"
#include "server/backend/time_line.h"
#include "server/data_dir_lock.h"
#include "server/http/json_body.h"
#include "server/keys.h"
#include "server/settings.h"
#include "unit/facets/store_fixture.h"

namespace dv::server {
namespace {

TEST(TimeLine, DayMonthYearAndTimeAreZeroPadded) {
    EXPECT_EQ(backend::formatTimeLine(0), "01-01-1970/00:00:00");
    EXPECT_EQ(backend::formatTimeLine(1704441600), "05-01-2024/08:00:00");
    // The added 4 * 60 + 9 + 5 * 60 is 549 s, or 9 min 9 s past 14:00:00, so minute and second
    // both need their zero. Day 20 shows that the day comes before the month.
    EXPECT_EQ(backend::formatTimeLine(1703080800 + 4 * 60 + 9 + 5 * 60), "20-12-2023/14:09:09");
}

TEST(Settings, FlagsOverrideTheConfigFileWhichOverridesDefaults) {
    dv::testing::TemporaryDirectory dir;
    auto config = dir.path() / "server.conf";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // parseSettings reads it.
    std::ofstream(config) << "# test\nhttp = 127.0.0.1:9000\nrelay = 127.0.0.1:5055  # relay\ndata-dir = /srv/dv\n";
    auto s = parseSettings({"--config", config.string(), "--http", "127.0.0.1:0", "admin", "show-price"});
    ASSERT_TRUE(s.ok()) << s.error();
    // Port 0 from the flag beats 9000 from the file. The relay is set in the file alone, and its
    // trailing remark is cut off along with the blanks before it.
    EXPECT_EQ(s->httpAddress().port, 0);
    EXPECT_EQ(s->get("relay"), "127.0.0.1:5055");
    EXPECT_EQ(s->dataDir(), "/srv/dv");
    // No keys directory was given, so it follows from the data directory. The chat address and the
    // shortest race below are set nowhere and show the defaults.
    EXPECT_EQ(s->keysDir(), std::filesystem::path("/srv/dv/keys"));
    EXPECT_EQ(s->get("chat"), "");
    EXPECT_EQ(s->get("shortest-race-seconds"), "60");
    EXPECT_EQ(s->positional, (std::vector<std::string>{"admin", "show-price"}));

    // Each entry fails by itself: an unknown flag, an address without a port, a port above 65535,
    // a flag without its value, numbers that are too low, and "1m", which is not a whole number.
    const std::vector<std::vector<std::string>> bad = {
        {"--nonsense", "1"}, {"--http", "nohost"}, {"--http", "127.0.0.1:70000"}, {"--relay"}, {"--http-threads", "1"},
        {"--shortest-race-seconds", "0"}, {"--shortest-race-seconds", "1m"}, {"--relay-public", "nohost"}};
    for (const auto& args : bad) EXPECT_FALSE(parseSettings(args).ok()) << args[0];
    // Opening the file again empties it, so the unknown name is the only line left to refuse.
    std::ofstream(config) << "unknown = 1\n";
    EXPECT_FALSE(parseSettings({"--config", config.string()}).ok());
}

// A test moves a running server's date by rewriting the offset file; anything but one whole
// number leaves the clock as it is.
TEST(Settings, TheClockOffsetFileIsReadAtEachUse) {
    dv::testing::TemporaryDirectory dir;
    auto file = dir.path() / "offset";
    auto s = parseSettings({"--clock-offset-file", file.string()});
    ASSERT_TRUE(s.ok()) << s.error();
    // The base clock stands still at 1000, so each expected value is 1000 plus the offset: 86400
    // gives 87400, and " -600\n" gives 400 with its blanks ignored. The last entry does not fit in
    // 64 bits and counts as no number.
    const UnixClock clock = offsetClock(file, [] { return std::int64_t{1000}; });
    struct Case {
        const char* content;  // nullptr: no file
        std::int64_t expect;
    };
    const Case cases[] = {
        {nullptr, 1000}, {"86400", 87400}, {" -600\n", 400}, {"", 1000},
        {"12abc", 1000}, {"1.5", 1000},    {"99999999999999999999", 1000},
    };
    for (const auto& c : cases) {
        // Removed before each case, so the one without a file does not see the previous content.
        // The same clock object serves all cases, which shows that the file is read again.
        std::filesystem::remove(file);
        if (c.content) std::ofstream(file) << c.content;
        EXPECT_EQ(clock(), c.expect) << (c.content ? c.content : "(no file)");
    }
    std::ofstream(file) << "3600";
    // The two sides read the real clock at slightly different moments, hence the 2 s of slack.
    EXPECT_NEAR(static_cast<double>(s->clock()()), static_cast<double>(systemUnixNow() + 3600), 2.0);
    EXPECT_NEAR(static_cast<double>(parseSettings({})->clock()()), static_cast<double>(systemUnixNow()), 2.0);
}

// Clients are told the address in front of a service when one is set, else the one it bound.
TEST(Settings, APublicAddressIsWhatClientsAreTold) {
    auto s = parseSettings({"--relay", "127.0.0.1:0", "--relay-public", "127.0.0.1:6000"});
    ASSERT_TRUE(s.ok()) << s.error();
    App app(*s);
    app.endpoints().publish("relay", "127.0.0.1:5055");
    app.endpoints().publish("chat", "127.0.0.1:5056");
    // The relay has a public address, which hides the one published for it; the chat has none, so
    // the published address comes through.
    EXPECT_EQ(app.endpoint("relay"), "127.0.0.1:6000");
    EXPECT_EQ(app.endpoint("chat"), "127.0.0.1:5056");
}

TEST(DataDirLock, OneHolderAtATime) {
    dv::testing::TemporaryDirectory dir;
    // The "data" directory is not made by the test; acquiring the lock has to cope with that.
    auto first = DataDirLock::acquire(dir.path() / "data");
    ASSERT_TRUE(first.ok()) << first.error();
    auto second = DataDirLock::acquire(dir.path() / "data");
    EXPECT_FALSE(second.ok());
    // This drops the lock held inside the result, not the result itself.
    first->reset();
    EXPECT_TRUE(DataDirLock::acquire(dir.path() / "data").ok()) << "free again once released";
}

TEST(Keys, CreatedOwnerOnlyAndLoadedBackTheSame) {
    dv::testing::TemporaryDirectory dir;
    auto keys = loadOrCreateKeys(dir.path() / "keys");
    ASSERT_TRUE(keys.ok()) << keys.error();
    for (const char* name : {"signin.key", "ticket.key"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / "keys" / name).c_str(), &st), 0);
        // The mask removes the file type bits from st_mode; 0600 is read and write for the owner
        // and nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    // The second call finds the files and must load them. New keys would differ from the first
    // ones in the comparisons below.
    auto again = loadOrCreateKeys(dir.path() / "keys");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(protocol::toHex(again->ticket.publicKey), protocol::toHex(keys->ticket.publicKey));
    EXPECT_EQ(protocol::toHex(again->signin.secretKey), protocol::toHex(keys->signin.secretKey));
    EXPECT_NE(protocol::toHex(keys->ticket.publicKey), protocol::toHex(keys->signin.publicKey));
    auto pub = loadTicketPublicKey(dir.path() / "keys");
    ASSERT_TRUE(pub.ok());
    EXPECT_EQ(protocol::toHex(*pub), protocol::toHex(keys->ticketPublicKey()));
}

// Processes sharing a keys directory may start at once: one makes the keys, all use them.
TEST(Keys, StartsAtOnceOnOneDirectoryAllGetTheSameKeys) {
    dv::testing::TemporaryDirectory dir;
    // Sized before the threads start, so each writes its own string and the vector does not move
    // under them.
    std::vector<std::string> seen(6);
    std::vector<std::thread> starts;
    for (auto& s : seen)
        starts.emplace_back([&] {
            auto keys = loadOrCreateKeys(dir.path() / "keys");
            // An error is kept as text that no hex key can equal.
            s = keys ? protocol::toHex(keys->ticket.secretKey) : "failed: " + keys.error();
        });
    for (auto& t : starts) t.join();
    for (auto& s : seen) EXPECT_EQ(s, seen[0]);
}

TEST(JsonBody, ObjectsOnlyWithBoundedNesting) {
    // The brackets inside the string are text and do not count as nesting.
    EXPECT_TRUE(http::parseJsonObject(R"({"args":{"a":[1,2,{"b":"]]]]"}]}})"));
    EXPECT_TRUE(http::parseJsonObject("")->empty());
    EXPECT_FALSE(http::parseJsonObject("[1]"));
    EXPECT_FALSE(http::parseJsonObject("{\"a\":"));
    // The brackets balance, so it is the depth of 40000 that gets this refused and not the syntax.
    EXPECT_FALSE(http::parseJsonObject("{\"a\":" + std::string(40000, '[') + std::string(40000, ']') + "}"));
    EXPECT_TRUE(http::nestingWithin(R"({"s":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", 2));
}

}  // namespace
}  // namespace dv::server
