// The store against a real dashvale-server, played by headless clients on the autopilot: one
// player earns coins in real races (its runner against two bots), then in the menu opens the
// store, buys a character with those coins, equips it and starts a race search that loads the
// race through the loading scene, where it runs as that character. A purchase the player cannot
// afford is refused: the server's profile and the tile stay as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "contract/json.h"
#include "integration/backend/client_process.h"
#include "integration/backend/local_server.h"
#include "integration/backend/server_process.h"
#include "integration/backend/stored_profile.h"

namespace dv::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxRaces = 15;  // enough for the cheapest character at the autopilot's usual score

// The silver price the shipped catalogue gives a character (the store's tiles and the server's
// seeded price table both come from it).
int cataloguePrice(const std::string& character) {
    std::ifstream file(fs::path(DV_DATA_DIR) / "catalogue.json");
    auto catalogue = contract::Json::parse(file, nullptr, false);
    if (!catalogue.is_object()) return -1;
    for (const auto& c : catalogue["characters"])
        if (c.value("characterName", "") == character) return c.value("priceNormal", -1);
    return -1;
}

std::string englishStoreMessage(const std::string& family) {
    std::ifstream file(fs::path(DV_DATA_DIR) / "texts" / "store_messages.json");
    auto table = contract::Json::parse(file, nullptr, false);
    std::string found;
    auto search = [&](const contract::Json& j, auto& self) -> void {
        if (!j.is_object() && !j.is_array()) return;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (j.is_object() && it.key() == family && it->is_object() && it->contains("ENG"))
                found = (*it)["ENG"].get<std::string>();
            self(*it, self);
        }
    };
    search(table, search);
    return found;
}

size_t at(const std::string& log, const std::string& line) { return log.find(line); }

// What a purchase may change on the server: coins and the owned maps.
struct Holdings {
    int silver = 0, premium = 0;
    contract::IntMap characters, skins, cards;
    friend bool operator==(const Holdings&, const Holdings&) = default;
};
Holdings holdingsOf(const contract::PlayerProfile& p) {
    return {p.inGameMoney, p.premiumMoney, p.obtainedCharacters, p.obtainedSkins, p.obtainedPlayerCards};
}

class StoreJourney : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(server, nullptr); }
    // A headless autopilot run of the player's device; bots fill its races after 3 s.
    ClientRun client(int seed, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--headless", "--server", "http://" + server->address(), "--profile",
                                         profile.string(), "--autopilot", "--seed", std::to_string(seed),
                                         "--bot-countdown", "3", "--max-seconds", "300"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runClient(args, local.scratch, std::chrono::seconds(120));
    }
    // One race to its results, from the opening scene (the first one through the tutorial).
    void race(int seed) {
        auto run = client(seed, {"--until", "results"});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_TRUE(std::regex_search(run.log, std::regex(R"(race over: place \d, score \d+, experience \+\d+, coins \+\d+)")))
            << run.log;
    }
    contract::PlayerProfile stored() {
        auto p = storedProfile(server->address(), profile);
        EXPECT_TRUE(p.has_value());
        return p.value_or(contract::PlayerProfile{});
    }

    LocalServer local{"store"};
    std::unique_ptr<ServerProcess>& server = local.server;
    const fs::path profile = local.scratch / "player";
};

TEST_F(StoreJourney, CoinsEarnedInRacesBuyAndEquipACharacterWhoThenRaces) {
    const int price = cataloguePrice("taiga");
    ASSERT_GT(price, 0);
    int races = 0;
    do {
        race(100 + races);
        if (HasFatalFailure()) return;
        ++races;
    } while (races < kMaxRaces && stored().inGameMoney < price);
    auto before = stored();
    ASSERT_GE(before.inGameMoney, price) << "after " << races << " races";
    ASSERT_FALSE(before.obtainedCharacters.contains("taiga"));

    auto run = client(7, {"--errand", "open-store", "--errand", "buy:taiga", "--errand", "equip:taiga", "--errand",
                          "close-store", "--until", "race-start"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(at(run.log, "autopilot: buying taiga for " + std::to_string(price) + " silver coins"), std::string::npos)
        << "the tile shows the price the server charges\n" << run.log;
    // In order: the errands, play, the search, the loading scene, the race.
    const std::vector<std::string> inOrder = {"event Menu",
                                              "errand open-store done",
                                              "BuyPremium character taiga (normal) answered 0",
                                              "errand buy:taiga done",
                                              "store: equipped character taiga",
                                              "errand equip:taiga done",
                                              "errand close-store done",
                                              "event errands-done",
                                              "autopilot: pressing play in the menu",
                                              "menu: race search started",
                                              "event LoadingScene",
                                              "event SampleScene1",
                                              "event race-start"};
    size_t last = 0;
    for (const auto& line : inOrder) {
        size_t pos = run.log.find(line, last);
        ASSERT_NE(pos, std::string::npos) << "missing after the previous step: " << line << "\n" << run.log;
        last = pos;
    }
    // The player's own runner (place 1, alone with bots) runs as taiga at its base skin.
    EXPECT_TRUE(std::regex_search(run.log, std::regex("intro place 1: " + before.nickname + " as taiga skin 0")))
        << run.log;

    auto after = stored();
    EXPECT_EQ(after.obtainedCharacters["taiga"], 1);
    EXPECT_EQ(after.obtainedSkins["taiga_0"], 1) << "a character comes with its base skin";
    EXPECT_EQ(after.inGameMoney, before.inGameMoney - price) << "exactly the price, once";
    EXPECT_EQ(after.premiumMoney, before.premiumMoney);
}

TEST_F(StoreJourney, APurchaseWithTooFewCoinsIsRefusedAndChangesNothing) {
    race(300);
    if (HasFatalFailure()) return;
    auto before = stored();
    const int price = cataloguePrice("lily");
    ASSERT_LT(before.inGameMoney, price) << "one race does not pay for the dearest character";

    auto run = client(8, {"--errand", "open-store", "--errand", "buy:lily", "--until", "errand-failed"});
    EXPECT_NE(at(run.log, "BuyPremium character lily (normal) answered 1"), std::string::npos) << run.log;
    // The failure pop-up, and the tile still offering lily at its price beside the coins the
    // player still has.
    std::smatch refused;
    ASSERT_TRUE(std::regex_search(run.log, refused,
                                  std::regex(R"re(errand buy:lily failed: the store refused lily: "([^"]*)"; )re"
                                             R"re(the page shows buy for (\d+) silver.*, coins shown (\d+))re")))
        << run.log;
    EXPECT_EQ(refused[1], englishStoreMessage("purchaseNoCurrency"));
    EXPECT_EQ(std::stoi(refused[2]), price);
    EXPECT_EQ(std::stoi(refused[3]), before.inGameMoney);
    EXPECT_EQ(at(run.log, "pressing play"), std::string::npos);

    EXPECT_EQ(holdingsOf(stored()), holdingsOf(before));
}

// An operator's price, set while the server runs, survives a restart (the seed fills only an
// empty price table), and it is both what the tile shows and what the purchase takes.
TEST_F(StoreJourney, AnOperatorsPriceIsWhatTheTileShowsAndWhatTheServerCharges) {
    race(500);
    if (HasFatalFailure()) return;
    auto before = stored();
    const int price = before.inGameMoney / 2;  // affordable, and unlike the catalogue's
    ASSERT_GT(price, 0);
    ASSERT_NE(price, cataloguePrice("dwayne"));
    auto set = local.admin({"set-price", "character", "dwayne", "normal", std::to_string(price)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ASSERT_TRUE(local.restart());

    auto run = client(9, {"--errand", "open-store", "--errand", "buy:dwayne", "--until", "errands-done"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(at(run.log, "autopilot: buying dwayne for " + std::to_string(price) + " silver coins"), std::string::npos)
        << run.log;
    auto after = stored();
    EXPECT_EQ(after.obtainedCharacters["dwayne"], 1);
    EXPECT_EQ(after.inGameMoney, before.inGameMoney - price);
}

}  // namespace
}  // namespace dv::testing
