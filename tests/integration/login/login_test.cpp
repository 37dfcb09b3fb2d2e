// The headless client against a real dashvale-server: a new player through the opening scene
// (account created, the suggested name refused, its own nickname chosen, the tutorial reached
// through the loading scene), the same player again (the menu), and the stored profile checked
// over HTTP; a new player on the autopilot through the whole tutorial to the menu. Also the
// network time against the server's /time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "contract/records.h"
#include "engine/world.h"
#include "game/account/time_manager.h"
#include "integration/backend/client_process.h"
#include "integration/backend/local_server.h"
#include "integration/backend/server_process.h"
#include "integration/backend/stored_profile.h"
#include "services/backend/backend_client.h"
#include "services/endpoints.h"
#include "services/signin/game_services_signin.h"

namespace dv::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A missing line gives npos, the largest size_t, so in EXPECT_LT(at(a), at(b)) the check fails
// when a was never logged. Where a line occurs more than once, its first occurrence is the one
// compared.
size_t at(const std::string& log, const std::string& line) {
    return log.find(line);
}
bool has(const std::string& log, const std::string& line) {
    return at(log, line) != std::string::npos;
}

// gtest builds a new fixture object for each TEST_F, so each test constructs its own LocalServer.
// A test that needs a returning player therefore runs the client twice itself, on the same profile
// folder.
class HeadlessLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use server
        // without checking it again.
        ASSERT_NE(server, nullptr);
        url = "http://" + server->address();
    }
    // Runs one client to its end and returns its exit code and log. maxSeconds is handed to the
    // client as its own limit, while the 60 seconds are the limit given to runClient; raising one
    // does not raise the other. The seed is fixed at 42 for each run made here.
    ClientRun client(const fs::path& profile, const std::string& until, bool autopilot,
                     double maxSeconds = 120) {
        std::vector<std::string> args = {
            "--headless", "--server", url,   "--profile",     profile.string(),          "--seed",
            "42",         "--until",  until, "--max-seconds", std::to_string(maxSeconds)};
        if (autopilot) args.push_back("--autopilot");
        return runClient(args, scratch, std::chrono::seconds(60));
    }
    std::optional<contract::PlayerProfile> storedProfile(const fs::path& profileDir, int* response = nullptr) {
        // The qualification is needed: inside the class the plain name finds this member, which
        // hides the namespace function. From here testing means dv::testing, which is why the
        // gtest base class is written with a leading ::.
        return testing::storedProfile(server->address(), profileDir, response);
    }
    // Makes one backend call and blocks until it is answered, polling every 5 ms with no time
    // limit of its own. A failed call comes back as the string "failed", so it cannot be mistaken
    // for a null result, which the tests read as a real answer.
    Json call(const std::string& set, const std::string& op, Json args) {
        services::BackendClient backend(url);
        auto answer = backend.call(set, op, std::move(args));
        while (!answer.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return answer.value().ok ? answer.value().result : Json("failed");
    }

    // Must stay above scratch and server: members are initialised in the order of declaration, and
    // both are taken from local. server is only borrowed; local owns the process and, being
    // destroyed after them, outlasts both.
    LocalServer local{"login"};
    const fs::path scratch = local.scratch;
    ServerProcess* const server = local.server.get();
    std::string url;
};

TEST_F(HeadlessLogin, ANewPlayerReachesTheTutorialAndComesBackToTheMenu) {
    fs::path profile = scratch / "player-one";
    auto first = client(profile, "Tutorial", true);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_TRUE(has(first.log, "Created a New Account"));
    EXPECT_TRUE(has(first.log, "autopilot: the suggested name is refused as taken"));
    std::smatch chosen;
    ASSERT_TRUE(std::regex_search(first.log, chosen, std::regex("autopilot: nickname (\\w+) accepted")))
        << first.log;
    std::string nickname = chosen[1];
    EXPECT_LT(at(first.log, "event LoadingScene"), at(first.log, "event Tutorial"));
    EXPECT_FALSE(has(first.log, "event Menu"));

    auto account = services::GameServicesSignIn::loadAccount(profile);
    ASSERT_TRUE(account.has_value());
    EXPECT_FALSE(has(first.log, account->credential));  // no secret reaches the log

    // The same folder again, so the client finds the account stored by the first run. The
    // autopilot is on here too, yet the nickname panel must not open, since the name was already
    // chosen.
    auto second = client(profile, "Menu", true);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_FALSE(has(second.log, "Created a New Account"));
    EXPECT_TRUE(has(second.log, "Logged in as a known player"));
    EXPECT_FALSE(has(second.log, "autopilot: nickname panel open"));
    EXPECT_LT(at(second.log, "event LoadingScene"), at(second.log, "event Menu"));

    // Starts at -1 so that a value left unset cannot pass for the expected 3.
    int response = -1;
    auto stored = storedProfile(profile, &response);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(response, 3);  // EmailTaken: the one known player
    EXPECT_EQ(stored->id, account->id);
    EXPECT_EQ(stored->nickname, nickname);
    EXPECT_EQ(stored->playerRank, 1);
    EXPECT_EQ(stored->inGameMoney, 0);
    EXPECT_EQ(stored->obtainedCharacters, (contract::IntMap{{"eva", 1}, {"igor", 1}}));
    EXPECT_FALSE(stored->lastLoginAt.isZero());  // the second start logged in
    // The call answers with the name itself when it is taken and with null when it is free. The
    // account's own name was held by the profile at first; choosing another nickname has released
    // it, hence the null below.
    EXPECT_EQ(call("LoginFacet", "isUsernameGotTaken", Json{{"username", nickname}}), Json(nickname));
    EXPECT_TRUE(call("LoginFacet", "isUsernameGotTaken", Json{{"username", account->name}}).is_null());
}

// Sign-up, the tutorial's cards, every marker of its course in order and the closing card, then
// the menu through the loading scene: all on the autopilot, through the player's input.
TEST_F(HeadlessLogin, ANewPlayerOnTheAutopilotPlaysTheTutorialToTheMenu) {
    auto run = client(scratch / "player-three", "Menu", true, 400);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(has(run.log, "Created a New Account"));
    std::vector<std::string> inOrder = {"event Tutorial", "tutorial: card 1 of 3", "tutorial: card 2 of 3",
                                        "tutorial: card 3 of 3", "event race-start"};
    // The quotes are part of the searched text, so each marker's name has to match in full.
    for (const char* marker : {"up", "down", "right", "left", "wallLeft", "tap", "ultTap", "boss", "defTap"})
        inOrder.push_back("tutorial: marker \"" + std::string(marker) + "\"");
    for (const char* line : {"tutorial: shield raised: the closing card", "tutorial: tutorial finished",
                             "event LoadingScene", "event Menu"})
        inOrder.push_back(line);
    // Each search starts where the previous line was found, so an earlier occurrence does not
    // count: the "event LoadingScene" wanted here is one after the tutorial finished, not the one
    // that led into it.
    size_t from = 0;
    for (const auto& line : inOrder) {
        size_t found = run.log.find(line, from);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << run.log;
        from = found;
    }
    EXPECT_FALSE(has(run.log, "[error]")) << run.log;
}

TEST_F(HeadlessLogin, APlayerWhoStopsAtTheNicknamePanelKeepsTheGameServicesName) {
    fs::path profile = scratch / "player-two";
    // Without the autopilot the run stays at the panel until its 20 seconds are up, and exit code
    // 1 tells that the awaited event never came. The account exists by then, so the second run
    // goes to the menu without being asked for a name.
    auto first = client(profile, "Tutorial", false, 20);  // nobody confirms a nickname
    EXPECT_EQ(first.exitCode, 1) << first.log;
    EXPECT_TRUE(has(first.log, "Created a New Account"));
    auto second = client(profile, "Menu", false);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    auto account = services::GameServicesSignIn::loadAccount(profile);
    ASSERT_TRUE(account.has_value());
    auto stored = storedProfile(profile);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->nickname, account->name);
}

// A run that asks for a race: the menu pilot presses play, the search loads the loading scene,
// which loads the race.
TEST_F(HeadlessLogin, PlayInTheMenuLoadsTheRaceThroughTheLoadingScene) {
    fs::path profile = scratch / "player-three";
    // Built by hand because client() has no way to pass --scene, which starts this run in the
    // menu.
    auto race = runClient({"--headless", "--server", url, "--profile", profile.string(), "--seed", "42", "--scene",
                           "Menu", "--autopilot", "--until", "SampleScene1", "--max-seconds", "60"},
                          scratch, std::chrono::seconds(60));
    ASSERT_EQ(race.exitCode, 0) << race.log;
    EXPECT_LT(at(race.log, "event Menu"), at(race.log, "autopilot: pressing play in the menu"));
    EXPECT_LT(at(race.log, "autopilot: pressing play in the menu"), at(race.log, "menu: race search started"));
    EXPECT_LT(at(race.log, "menu: race search started"), at(race.log, "event LoadingScene"));
    EXPECT_LT(at(race.log, "event LoadingScene"), at(race.log, "event SampleScene1"));

}

TEST_F(HeadlessLogin, TimeManagerReadsTheServersTime) {
    engine::World w;
    w.system<services::ServiceEndpoints>().timeUrl = url + "/time";
    std::vector<std::string> lines;
    // Subscribed before the component is added, so that its first message is lines[0] below.
    w.log().subscribe([&](const log::Line& l) { lines.push_back(l.text); });
    auto& time = w.createObject("TimeManager").addComponent<TimeManager>();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The tick lets the component advance, and the sleep gives the real server time to answer. The
    // deadline is in real time, not in the world's ticks.
    while (!time.hasTime() && std::chrono::steady_clock::now() < deadline) {
        w.tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(time.hasTime());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Got Date!");
    EXPECT_TRUE(std::regex_match(time._timeData, std::regex(R"(\d\d-\d\d-\d{4}/\d\d:\d\d:\d\d)")))
        << time._timeData;
    EXPECT_EQ(lines.at(1), "The date is : " + time._currentDate);
    EXPECT_EQ(lines.at(2), "The time is : " + time.getCurrentTimeNow());
    // The index picks the part: 0 the day, 1 the month, 2 the year.
    int day = time.getDateSeperately(0), month = time.getDateSeperately(1), year = time.getDateSeperately(2);
    EXPECT_GE(day, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(year, 2024);
    // The date as one number: the day without a leading zero, the month's two digits as written,
    // then the year. For 05-03-2024 the parts are "5", "03" and "2024", giving 5032024; even
    // 31122024 fits an int.
    EXPECT_EQ(time.getCurrentDateNow(),
              std::stoi(std::to_string(day) + time._currentDate.substr(3, 2) + std::to_string(year)));
}

}  // namespace
}  // namespace dv::testing
