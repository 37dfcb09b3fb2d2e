// The headless client against a real dashvale-server: a new player through the opening scene
// (account created, the suggested name refused, its own nickname chosen, the tutorial reached
// through the loading scene), the same player again (the menu), and the stored profile checked
// over HTTP; a new player on the autopilot through the whole tutorial to the menu. Also the
// network time against the server's /time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "contract/records.h"
#include "dv/version.h"
#include "engine/world.h"
#include "game/account/time_manager.h"
#include "integration/backend/server_process.h"
#include "services/backend/backend_client.h"
#include "services/endpoints.h"
#include "services/signin/game_services_signin.h"

namespace dv::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The outcome of one finished client. exitCode keeps its -1 when the program could not be spawned
// or had to be killed at the timeout. A client that died of a signal reports 128 plus the signal
// number through detail::waitFor, so a SIGSEGV (11) on Linux shows as 139.
struct ClientRun {
    int exitCode = -1;
    std::string log;  // stderr: one line per event
};

// Runs the headless client to its end; killed by its pid after `timeout` of real time.
ClientRun runClient(const std::vector<std::string>& args, const fs::path& scratch,
                    std::chrono::seconds timeout) {
    ClientRun r;
    // The number runs on through the whole test process, so two runs in one scratch directory
    // write separate files and the second does not truncate the log of the first.
    static int n = 0;
    fs::path errFile = scratch / ("client-" + std::to_string(n++) + ".err");
    std::vector<std::string> full = {(fs::path(DV_BINARY_DIR) / "apps" / "dashvale" / "dashvale").string(), "--data",
                                     DV_DATA_DIR};
    full.insert(full.end(), args.begin(), args.end());
    // argv holds bare pointers into the strings of `full`, so `full` must not grow or be changed
    // between this loop and posix_spawn. The closing nullptr marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A named string, because env keeps a pointer into it until posix_spawn has run. The tests
    // look for info lines, so the level is fixed here whatever the caller's shell has set.
    std::string level = "DV_LOG_LEVEL=info";
    std::vector<char*> env;
    // An inherited DV_LOG_LEVEL is left out before ours is added: with two entries of one name,
    // which of them the client reads would not be certain.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("DV_LOG_LEVEL=", 0) != 0) env.push_back(*e);
    env.push_back(level.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number and not -1, so anything but 0 is a failure. The result
    // then goes back with exitCode -1 and an empty log.
    if (spawned != 0) return r;
    auto code = detail::waitFor(pid, timeout);
    // The second wait reaps the killed child so that no zombie stays behind. Its result is dropped
    // and `code` stays empty, which is why a timed-out run reports -1 and not 137.
    if (!code) {
        ::kill(pid, SIGKILL);
        detail::waitFor(pid, std::chrono::seconds(5));
    }
    r.exitCode = code.value_or(-1);
    r.log = detail::readAll(errFile);
    return r;
}

// Position of the first occurrence, or npos. As npos is the largest size_t, a missing line
// compares as later than any found one, so EXPECT_LT(at(a), at(b)) fails when `a` was not logged.
size_t at(const std::string& log, const std::string& line) {
    return log.find(line);
}
bool has(const std::string& log, const std::string& line) {
    return at(log, line) != std::string::npos;
}

// Gives each test its own server on an empty data directory, so accounts and nicknames from one
// test do not exist in the next. Client runs inside a test share that server and the scratch
// directory; reusing a profile directory makes two runs the same player.
class HeadlessLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. The removal that
        // follows clears what an earlier process with the same id may have left.
        scratch = fs::temp_directory_path() / ("dv-login-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        server = ServerProcess::start(
            {"--data-dir", (scratch / "data").string(), "--relay", "127.0.0.1:0", "--chat", "127.0.0.1:0"},
            scratch);
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // checks `server` for null.
        ASSERT_NE(server, nullptr);
        // Can only be built now: the server picks its port at start, and address() holds the one
        // read from its listening line.
        url = "http://" + server->address();
    }
    void TearDown() override {
        // Stopped before the directory goes, since the server's data directory lies inside it.
        if (server) server->stop();
        fs::remove_all(scratch);
    }
    // Two limits apply: `maxSeconds` is handed to the client, while runClient kills it after 60
    // seconds of real time whatever `maxSeconds` says. The seed is fixed so that runs are started
    // alike.
    ClientRun client(const fs::path& profile, const std::string& until, bool autopilot,
                     double maxSeconds = 120) {
        std::vector<std::string> args = {
            "--headless", "--server", url,   "--profile",     profile.string(),          "--seed",
            "42",         "--until",  until, "--max-seconds", std::to_string(maxSeconds)};
        if (autopilot) args.push_back("--autopilot");
        return runClient(args, scratch, std::chrono::seconds(60));
    }
    // The profile the server keeps for the device account of `profileDir`, read as that device
    // would: a proof of sign-in, a session, and Register answering the known player.
    std::optional<contract::PlayerProfile> storedProfile(const fs::path& profileDir,
                                                         int* response = nullptr) {
        auto account = services::GameServicesSignIn::loadAccount(profileDir);
        if (!account) return std::nullopt;
        httplib::Client http(server->address());
        auto proof = http.Post("/signin/v1/proofs",
                               Json{{"id", account->id}, {"credential", account->credential}}.dump(),
                               "application/json");
        if (!proof || proof->status != 200) return std::nullopt;
        services::BackendClient backend(url);
        // Register is sent the account's own name, not the nickname chosen in the game. For a
        // known player the answer still carries the stored nickname, which is what lets the tests
        // compare the two.
        auto answer = backend.callWithProof(
            "LoginFacet", "Register",
            Json{{"id", account->id}, {"nickname", account->name}, {"gameVer", dv::kVersion}},
            Json::parse(proof->body)["proof"].get<std::string>());
        while (!answer.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!answer.value().ok) return std::nullopt;
        auto info = contract::gameInfoFromJson(answer.value().result);
        if (!info) return std::nullopt;
        // Written only on full success; on the earlier returns the caller's value stays as it was.
        if (response) *response = static_cast<int>(info->loginResponse);
        return info->playerInfo;
    }
    // One backend call without a proof, waited for by polling. A failed call gives the string
    // "failed" and not null, because null is a real answer of isUsernameGotTaken and a failure
    // must not pass for it.
    Json call(const std::string& set, const std::string& op, Json args) {
        services::BackendClient backend(url);
        auto answer = backend.call(set, op, std::move(args));
        while (!answer.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return answer.value().ok ? answer.value().result : Json("failed");
    }

    fs::path scratch;
    std::unique_ptr<ServerProcess> server;
    std::string url;
};

TEST_F(HeadlessLogin, ANewPlayerReachesTheTutorialAndComesBackToTheMenu) {
    fs::path profile = scratch / "player-one";
    auto first = client(profile, "Tutorial", true);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_TRUE(has(first.log, "Created a New Account"));
    EXPECT_TRUE(has(first.log, "autopilot: the suggested name is refused as taken"));
    std::smatch chosen;
    // `chosen` points into first.log, so that string has to stay alive and unchanged until the
    // nickname is copied out below.
    ASSERT_TRUE(std::regex_search(first.log, chosen, std::regex("autopilot: nickname (\\w+) accepted")))
        << first.log;
    std::string nickname = chosen[1];
    EXPECT_LT(at(first.log, "event LoadingScene"), at(first.log, "event Tutorial"));
    EXPECT_FALSE(has(first.log, "event Menu"));

    auto account = services::GameServicesSignIn::loadAccount(profile);
    ASSERT_TRUE(account.has_value());
    EXPECT_FALSE(has(first.log, account->credential));  // no secret reaches the log

    // The same profile directory holds the account saved by the first run, so this start signs in
    // as that player: no new account, no nickname panel, and the menu in place of the tutorial.
    auto second = client(profile, "Menu", true);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_FALSE(has(second.log, "Created a New Account"));
    EXPECT_TRUE(has(second.log, "Logged in as a known player"));
    EXPECT_FALSE(has(second.log, "autopilot: nickname panel open"));
    EXPECT_LT(at(second.log, "event LoadingScene"), at(second.log, "event Menu"));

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
    // The operation answers with the name itself when it is taken and with null when it is free.
    // The chosen nickname is taken, while the account's own name was never stored and is still
    // free.
    EXPECT_EQ(call("LoginFacet", "isUsernameGotTaken", Json{{"username", nickname}}), Json(nickname));
    EXPECT_TRUE(call("LoginFacet", "isUsernameGotTaken", Json{{"username", account->name}}).is_null());
}

// Sign-up, the tutorial's cards, every marker of its course in order and the closing card, then
// the menu through the loading scene: all on the autopilot, through the player's input.
TEST_F(HeadlessLogin, ANewPlayerOnTheAutopilotPlaysTheTutorialToTheMenu) {
    // The 400 is the client's own limit; the 60 seconds of real time in client() still hold for
    // this long run.
    auto run = client(scratch / "player-three", "Menu", true, 400);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(has(run.log, "Created a New Account"));
    std::vector<std::string> inOrder = {"event Tutorial", "tutorial: card 1 of 3", "tutorial: card 2 of 3",
                                        "tutorial: card 3 of 3", "event race-start"};
    for (const char* marker : {"up", "down", "right", "left", "wallLeft", "tap", "ultTap", "boss", "defTap"})
        inOrder.push_back("tutorial: marker \"" + std::string(marker) + "\"");
    for (const char* line : {"tutorial: shield raised: the closing card", "tutorial: tutorial finished",
                             "event LoadingScene", "event Menu"})
        inOrder.push_back(line);
    // Each search starts where the last line was found, so an earlier occurrence does not count.
    // "event LoadingScene" is also logged on the way into the tutorial, but here it must come
    // again after "tutorial: tutorial finished".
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
    auto first = client(profile, "Tutorial", false, 20);  // nobody confirms a nickname
    // Exit code 1 is the client's own ending without having reached the tutorial; a run killed by
    // the test would give -1.
    EXPECT_EQ(first.exitCode, 1) << first.log;
    EXPECT_TRUE(has(first.log, "Created a New Account"));
    // Still without the autopilot: the account was registered by the first run under the game
    // services name, so the menu is reached with nobody confirming a nickname.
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
    // The tutorial test uses this directory name too, but the scratch directory is emptied between
    // tests, so this is a fresh profile.
    fs::path profile = scratch / "player-three";
    // Calls runClient directly because client() has no way to pass --scene, which starts the run
    // in the menu.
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
    // Set before the component exists, so that its first request already goes to the test server.
    // The log subscription also comes first, because lines are checked from index 0.
    w.system<services::ServiceEndpoints>().timeUrl = url + "/time";
    std::vector<std::string> lines;
    w.log().subscribe([&](const log::Line& l) { lines.push_back(l.text); });
    auto& time = w.createObject("TimeManager").addComponent<TimeManager>();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The tick drives the world, and the short sleep leaves real time for the HTTP answer to
    // arrive. The deadline ends the loop if none comes, and the assertion after it then fails.
    while (!time.hasTime() && std::chrono::steady_clock::now() < deadline) {
        w.tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(time.hasTime());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Got Date!");
    EXPECT_TRUE(std::regex_match(time._timeData, std::regex(R"(\d\d-\d\d-\d{4}/\d\d:\d\d:\d\d)")))
        << time._timeData;
    // at() throws when fewer lines were logged, which gtest reports as a failure, where [] would
    // read past the end.
    EXPECT_EQ(lines.at(1), "The date is : " + time._currentDate);
    EXPECT_EQ(lines.at(2), "The time is : " + time.getCurrentTimeNow());
    int day = time.getDateSeperately(0), month = time.getDateSeperately(1), year = time.getDateSeperately(2);
    EXPECT_GE(day, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(year, 2024);
    // The expected number is the digits of day, middle part and year joined. The middle part is
    // cut from the text to keep its leading zero: day 5, "03" and 2025 give 5032025, where a plain
    // 3 would give 532025.
    EXPECT_EQ(time.getCurrentDateNow(),
              std::stoi(std::to_string(day) + time._currentDate.substr(3, 2) + std::to_string(year)));
}

}  // namespace
}  // namespace dv::testing
