// Records as JSON (field order, enums as integers, absent profiles as null) and the profile's
// date form.
#include <gtest/gtest.h>

#include "contract/records.h"

namespace dv::contract {
namespace {

TEST(Records, ProfileGoesOutInFieldOrderAndReadsBack) {
    PlayerProfile p;
    p.id = "dev-1";
    p.nickname = "Ada";
    p.lastLoginAt = DateTime::fromUnix(1700000000);
    p.obtainedCharacters = {{"igor", 1}};
    Json j = toJson(p);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // Compared as a list, so a field that moves fails as surely as one that is missing. A new
    // profile field must be added here at the place where it is written.
    EXPECT_EQ(keys, (std::vector<std::string>{"lastLoginAt", "id", "nickname", "inGameMoney", "premiumMoney",
                                              "obtainedCharacters", "obtainedSkins", "usedPlayerCard",
                                              "obtainedPlayerCards", "seasonalRankings", "playerCurrentSeason",
                                              "playerRank", "playerExperience", "playerData", "isPlayerBanned"}));
    EXPECT_EQ(j["lastLoginAt"], "2023-11-14T22:13:20Z");
    auto back = profileFromJson(j);
    ASSERT_TRUE(back);
    // Compares the two JSON forms, so a field set above and lost in reading would show as a
    // difference.
    EXPECT_EQ(toJson(*back), j);
}

TEST(Records, ResponsesCarryEnumsAsIntegersAndAbsentProfilesAsNull) {
    // The exact text is pinned, and with it the order of the fields and the number behind each
    // enum name. Renumbering an enum would change what the other side reads, and fails here.
    EXPECT_EQ(toJson(GameInfo{RegisterResponse::WrongVersion, std::nullopt}).dump(),
              R"({"loginResponse":4,"playerInfo":null})");
    EXPECT_EQ(toJson(BuyResponse{PremiumBuyResponse::InsufficentMoney, std::nullopt}).dump(), R"({"response":1,"player":null})");
    auto read = gameInfoFromJson(Json::parse(R"({"loginResponse":3,"playerInfo":null})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->loginResponse, RegisterResponse::EmailTaken);
    EXPECT_FALSE(read->playerInfo);
}

TEST(Records, ReadsRefuseMissingOrIllTypedFields) {
    // Each row spoils one thing. The code 3 is accepted as a number in the test above, but as the
    // text "3" it is refused: reads do not convert between types.
    const char* bad[] = {
        R"({"loginResponse":9,"playerInfo":null})",           // no such code
        R"({"loginResponse":"3","playerInfo":null})",
        R"({"loginResponse":0,"playerInfo":{"id":"x"}})",     // incomplete profile
    };
    for (const char* text : bad) EXPECT_FALSE(gameInfoFromJson(Json::parse(text))) << text;
    // The amount 3000000000 is past 2147483647, the largest signed 32-bit value. The read must
    // refuse it, not wrap it into a negative sum.
    EXPECT_FALSE(playerSaveDataFromJson(Json::parse(
        R"({"rank":1,"experience":0,"seasonRank":1,"inGameMn":3000000000,"playerInfo":{"totalWins":0,"totalFainted":0,"totalSpecial":0}})")));
}

TEST(DateTimes, IsoTextRoundTripsAndTheZeroDateIsYearOne) {
    // A default date is the first day of year one, not the Unix epoch. Zero Unix seconds is a real
    // moment in 1970, as the first case below shows.
    EXPECT_EQ(DateTime{}.toIso(), "0001-01-01T00:00:00Z");
    EXPECT_TRUE(DateTime::fromIso("0001-01-01T00:00:00Z")->isZero());
    struct Case {
        const char* text;
        std::int64_t unix;
    };
    // The leap day checks the calendar, and -1 checks rounding before 1970: it must fall on the
    // last second of the day before, where plain integer division by 86400 would give day 0.
    const Case cases[] = {{"1970-01-01T00:00:00Z", 0}, {"2024-02-29T23:59:59Z", 1709251199}, {"1969-12-31T23:59:59Z", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::fromUnix(c.unix).toIso(), c.text);
        EXPECT_EQ(DateTime::fromIso(c.text)->unixSeconds, c.unix);
    }
    // In turn: a 29 February in a year that is no leap year, a thirteenth month, a space in place
    // of the T, and no closing Z.
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01 00:00:00", "2024-01-01T00:00:00"})
        EXPECT_FALSE(DateTime::fromIso(bad)) << bad;
}

}  // namespace
}  // namespace dv::contract
