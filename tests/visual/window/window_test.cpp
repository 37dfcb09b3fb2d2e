// The real dashvale in a window under Xvfb against a real dashvale-server on loopback: its
// screenshots show the right scene (known colours of known elements at their rectangles, text
// drawn inside labels, nothing blank), and a click and a drag made through the X server reach
// the game. Skipped when no X server answers on DISPLAY (scripts/test starts Xvfb).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "integration/backend/client_process.h"
#include "integration/backend/scratch.h"
#include "integration/backend/server_process.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool displayAnswers() {
    const char* d = std::getenv("DISPLAY");
    if (!d || d[0] != ':') return false;
    std::string n(d + 1);
    n = n.substr(0, n.find('.'));
    return fs::exists("/tmp/.X11-unix/X" + n);
}

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/dv-visual-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    struct Px {
        int r, g, b;
    };
    Px at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

std::optional<Image> readPng(const fs::path& file) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return std::nullopt;
    img.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

struct Rgb {
    float r, g, b;  // 0..1, as the layouts give them
};
bool near(Image::Px p, Rgb c, int tolerance) {
    return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance && std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}

// Canvas units (1920 x 1080) to pixels of a 16:9 image.
struct Canvas {
    const Image& image;
    Image::Px at(float x, float y) const {
        return image.at(static_cast<int>(x * image.width / 1920), static_cast<int>(y * image.height / 1080));
    }
    // Pixels near `c` inside the canvas rectangle.
    int count(float x, float y, float w, float h, Rgb c, int tolerance) const {
        int n = 0;
        int x0 = static_cast<int>(x * image.width / 1920), x1 = static_cast<int>((x + w) * image.width / 1920);
        int y0 = static_cast<int>(y * image.height / 1080), y1 = static_cast<int>((y + h) * image.height / 1080);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) n += near(image.at(px, py), c, tolerance);
        return n;
    }
};

// Known elements by a colour at a point of theirs (canvas coordinates).
struct Spot {
    const char* what;
    float x, y;
    Rgb colour;
};
void expectSpots(const Canvas& c, std::initializer_list<Spot> spots) {
    for (const auto& s : spots) {
        auto p = c.at(s.x, s.y);
        EXPECT_TRUE(near(p, s.colour, 14)) << s.what << " at (" << s.x << ", " << s.y << ") is " << p.r << "," << p.g
                                           << "," << p.b;
    }
}

int distinctColours(const Image& image) {
    std::set<int> seen;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            auto p = image.at(x, y);
            seen.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    return static_cast<int>(seen.size());
}

// The windowed client, its log in a file; stopped by its pid at the end.
class WindowClient : public dv::testing::ClientProcess {
  public:
    WindowClient(const fs::path& dir, int port, const std::vector<std::string>& extra)
        : ClientProcess(args(dir, port, extra), dir / "client.log") {}
    bool waitFor(const std::string& text, std::chrono::seconds timeout) const {
        return dv::testing::waitUntil([&] { return logged(text); }, timeout);
    }

  private:
    static std::vector<std::string> args(const fs::path& dir, int port, const std::vector<std::string>& extra) {
        std::vector<std::string> a = {"--window",  "1280x720", "--server", "http://127.0.0.1:" + std::to_string(port),
                                      "--profile", (dir / "profile").string(), "--seed", "4242", "--max-seconds", "300"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

// Real pointer events through the X server (XTEST), as a player's mouse makes them.
bool xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }
// The same on `window`, raised first above the windows of other tests sharing the display, so the
// pointer reaches it and not one of them.
bool xdotoolOn(const std::string& window, const std::string& actions) {
    return xdotool("windowraise " + window + " " + actions);
}
std::string windowOf(pid_t pid) {
    std::string cmd = "xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null | head -1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), &::pclose);
    char line[64] = {};
    if (!p || !std::fgets(line, sizeof line, p.get())) return "";
    std::string id(line);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

// A click at window pixel (x, y) until the client logs `expected`: the pointer is moved and
// synced first, and a click the window did not take (X delivered it before the window was under
// the pointer) is tried again, as a player clicks again, at most three times.
bool clickUntil(const std::string& window, int x, int y, const std::function<bool()>& expected) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!xdotoolOn(window, "mousemove --sync --window " + window + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " click 1"))
            return false;
        if (expected()) return true;
    }
    return false;
}

// A copy of each screenshot for people to look at, when DV_VISUAL_SHOTS names a folder.
void keep(const fs::path& shot) {
    const char* dir = std::getenv("DV_VISUAL_SHOTS");
    if (!dir || !*dir) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::copy_file(shot, fs::path(dir) / shot.filename(), fs::copy_options::overwrite_existing, ec);
}

std::unique_ptr<dv::testing::ServerProcess> startServer(const TempDir& dir) {
    return dv::testing::ServerProcess::startSuite(dir.path);
}

// A race the autopilot plays, started straight in the race scene; with a screenshot at `at`.
// With `fastUntil`, the window runs the race undrawn and unpaced until that event.
std::vector<std::string> autopilotRace(const fs::path& shot = {}, const std::string& at = {},
                                       const std::string& fastUntil = {}) {
    std::vector<std::string> args = {"--scene", "SampleScene1", "--bot-countdown", "2", "--autopilot"};
    if (!shot.empty()) args.insert(args.end(), {"--screenshot", shot.string(), "--at", at});
    if (!fastUntil.empty()) args.insert(args.end(), {"--fast-until", fastUntil});
    return args;
}

constexpr Rgb kNight{0.06f, 0.07f, 0.12f}, kPanel{0.12f, 0.14f, 0.22f}, kAccent{0.98f, 0.55f, 0.15f},
    kField{0.95f, 0.95f, 0.97f}, kInk{0.08f, 0.08f, 0.12f}, kText{0.93f, 0.94f, 0.97f}, kMuted{0.62f, 0.65f, 0.74f},
    kTrack{0.22f, 0.24f, 0.32f}, kSilver{0.78f, 0.80f, 0.86f};

// Rows of text in a canvas rectangle: runs of pixel rows holding `colour`, apart by empty rows.
int textRows(const Canvas& c, float x, float y, float w, float h, Rgb colour) {
    int rows = 0;
    bool inRow = false;
    int y0 = static_cast<int>(y * c.image.height / 1080), y1 = static_cast<int>((y + h) * c.image.height / 1080);
    int x0 = static_cast<int>(x * c.image.width / 1920), x1 = static_cast<int>((x + w) * c.image.width / 1920);
    for (int py = y0; py < y1; ++py) {
        int n = 0;
        for (int px = x0; px < x1; ++px) n += near(c.image.at(px, py), colour, 50);
        if (n > 2 && !inRow) ++rows;
        inRow = n > 2;
    }
    return rows;
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!displayAnswers()) GTEST_SKIP() << "no X server on DISPLAY (scripts/test starts Xvfb)";
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
        server_ = startServer(dir_);
        ASSERT_TRUE(server_);
    }
    // The client's screenshot `name` at `at` (an event, +seconds), kept for people to look at;
    // `log`, when given, gets the client's log.
    std::optional<Image> shoot(const std::string& name, const std::string& at, std::vector<std::string> extra = {},
                               std::chrono::seconds timeout = 90s, std::string* log = nullptr) {
        fs::path shot = dir_.path / name;
        extra.insert(extra.end(), {"--screenshot", shot.string(), "--at", at});
        WindowClient client(dir_.path, server_->port(), extra);
        auto image = taken(client, shot, timeout);
        if (log) *log = client.log();
        return image;
    }
    // The screenshot `shot` the client writes within `timeout`, kept for people to look at.
    static std::optional<Image> taken(const WindowClient& client, const fs::path& shot, std::chrono::seconds timeout) {
        if (!client.waitFor("client: screenshot", timeout)) {
            ADD_FAILURE() << "no screenshot " << shot.filename() << "\n" << client.log();
            return std::nullopt;
        }
        keep(shot);
        auto image = readPng(shot);
        if (!image) ADD_FAILURE() << "unreadable " << shot;
        return image;
    }
    TempDir dir_;
    std::unique_ptr<dv::testing::ServerProcess> server_;
};

// Tests that listen to a window's mixer through its log and neither click nor take pictures:
// several may run at once.
class Hearing : public Window {};

}  // namespace

TEST_F(Window, TheOpeningSceneShowsTheLogoAndTheLog) {
    auto image = shoot("opening.png", "OpeningScene+2.6");
    ASSERT_TRUE(image);
    Canvas c{*image};
    EXPECT_TRUE(near(c.at(100, 700), kNight, 14)) << "no night background";
    EXPECT_GT(c.count(710, 50, 650, 160, kAccent, 40), 1500) << "the DASHVALE title was not drawn";
    EXPECT_GT(c.count(560, 70, 120, 120, kAccent, 30), 4000) << "the logo mark was not drawn";
    // The logo stays above where the nickname panel opens (y 250).
    EXPECT_LT(c.count(510, 250, 900, 240, kAccent, 40), 20) << "the logo reaches into the nickname panel's place";
    // The on-screen log along the bottom: its lines apart, each its own row of text.
    EXPECT_GT(c.count(20, 980, 1400, 90, kMuted, 50), 60) << "the on-screen log was not drawn";
    EXPECT_GE(textRows(c, 20, 980, 1400, 90, kMuted), 2) << "the log's lines run together on one row";
}

TEST_F(Window, TheLoadingSceneShowsItsTitleHintAndProgress) {
    auto image = shoot("loading.png", "LoadingScene+1.5", {"--autopilot"});  // the pilot confirms the nickname
    ASSERT_TRUE(image);
    Canvas c{*image};
    EXPECT_TRUE(near(c.at(100, 100), kNight, 14)) << "no night background";
    EXPECT_GT(c.count(560, 360, 800, 110, kText, 40), 400) << "the loading title was not drawn";
    EXPECT_GT(c.count(260, 560, 1400, 50, kAccent, 40), 100) << "the tip's label was not drawn";
    EXPECT_GT(c.count(260, 620, 1400, 170, kText, 40), 200) << "the hint was not drawn";
    auto groove = c.at(1540, 898);
    EXPECT_TRUE(near(groove, kTrack, 16) || near(groove, kAccent, 16))
        << "no progress bar: " << groove.r << "," << groove.g << "," << groove.b;
    EXPECT_GT(distinctColours(*image), 6);
}

// The main menu of a known player (game/scenes/layouts/menu_layout.cpp): the top bar with the
// player's card, rank bar and coins, the page buttons, the stage, the countdown chest ready to be
// claimed and play, with their texts.
TEST_F(Window, TheMainMenuShowsThePlayersCardThePageButtonsAndPlay) {
    auto image = shoot("menu.png", "Menu+2", {"--scene", "Menu"});
    ASSERT_TRUE(image);
    Canvas c{*image};
    constexpr Rgb kStage{0.16f, 0.19f, 0.30f}, kGold{0.96f, 0.78f, 0.26f}, kWood{0.55f, 0.33f, 0.16f},
        kCoin{1.0f, 0.84f, 0.30f};
    expectSpots(c, {
                       {"the night background", 1100, 1000, kNight},
                       {"the top bar", 1000, 60, kPanel},
                       {"the top bar's edge", 1000, 137, kAccent},
                       {"the rank bar's groove", 700, 103, kTrack},
                       {"the silver coin", 1300, 70, kSilver},  // beside its mark
                       {"the premium coin", 1610, 70, kGold},  // the store's premium gold
                       {"the customize button", 480, 200, kPanel},
                       {"the customize button's stripe", 46, 238, kAccent},
                       {"the settings button", 480, 760, kPanel},
                       {"the runner's stage", 630, 360, kStage},
                       {"the play button", 1420, 870, kAccent},
                       {"the countdown chest's panel", 1420, 615, kPanel},
                       {"the chest on its button", 1580, 420, kWood},
                   });
    EXPECT_GT(c.count(1420, 540, 420, 60, kCoin, 40), 150) << "the chest's CLAIM REWARD was not drawn";
    EXPECT_GT(c.count(560, 165, 780, 150, kAccent, 40), 3000) << "the title was not drawn";
    EXPECT_GT(c.count(150, 12, 620, 64, kText, 40), 300) << "the player's name was not drawn";
    EXPECT_GT(c.count(290, 78, 80, 48, kAccent, 40), 40) << "the rank number was not drawn";
    EXPECT_GT(c.count(1380, 830, 500, 180, kInk, 40), 1500) << "the play button's label was not drawn";
    EXPECT_GT(c.count(60, 414, 440, 96, kText, 40), 300) << "the tasks button's label was not drawn";
    EXPECT_EQ(textRows(c, 1355, 35, 220, 70, kText), 1) << "the silver coins' count was not drawn";
    EXPECT_GT(distinctColours(*image), 12);
}

// The menu's three daily pages, each opened by its page button: the calendar's 28 day tiles
// with day 1 collectable, the three task rows with their progress grooves, and the four rewards
// with the first one's watch button.
TEST_F(Window, TheDailyPagesOpenFromTheirButtons) {
    struct Case {
        const char* shot;
        int buttonY;  // the page button's centre in the window (1280 x 720)
        const char* what;
        int x, y;     // a canvas spot of the page's content
        Rgb colour;
    };
    constexpr Rgb kStage{0.16f, 0.19f, 0.30f}, kTrack{0.22f, 0.24f, 0.32f};
    const Case cases[] = {
        {"menu-dailyrewards.png", 383, "day 1's tile", 614, 350, kStage},
        {"menu-tasks.png", 308, "the first task's groove", 700, 398, kTrack},
        {"menu-watchearn.png", 457, "the first reward's watch button", 600, 660, kAccent},
    };
    for (const auto& page : cases) {
        fs::path shot = dir_.path / page.shot;
        WindowClient client(dir_.path, server_->port(), {"--scene", "Menu", "--screenshot", shot.string(), "--at", "Menu+5"});
        ASSERT_TRUE(client.waitFor("client: event Menu", 90s)) << client.log();
        std::this_thread::sleep_for(2s);  // the cover fades out
        std::string window = windowOf(client.pid());
        ASSERT_FALSE(window.empty()) << "no window of the client";
        EXPECT_TRUE(clickUntil(window, 180, page.buttonY, [] { return true; }));
        auto image = taken(client, shot, 60s);
        ASSERT_TRUE(image) << page.shot;
        Canvas c{*image};
        expectSpots(c, {{page.what, static_cast<float>(page.x), static_cast<float>(page.y), page.colour},
                        {"the panel's frame", 463, 500, kAccent}});
    }
}

TEST_F(Window, TheNicknamePanelIsDrawnAndItsConfirmButtonTakesAClick) {
    fs::path shot = dir_.path / "nickname.png";
    WindowClient client(dir_.path, server_->port(), {"--screenshot", shot.string(), "--at", "nickname-panel+0.6"});
    ASSERT_TRUE(client.waitFor("client: screenshot", 90s)) << client.log();
    keep(shot);
    auto image = readPng(shot);
    ASSERT_TRUE(image) << "unreadable " << shot;
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);
    Canvas c{*image};
    expectSpots(c, {
                       {"the night background", 100, 700, kNight},
                       {"the nickname panel", 560, 720, kPanel},
                       {"the input field", 1320, 455, kField},
                       {"the confirm button", 830, 650, kAccent},
                   });
    EXPECT_GT(c.count(550, 280, 820, 70, kText, 30), 300) << "the panel's title was not drawn";
    EXPECT_GT(c.count(550, 410, 400, 90, kInk, 40), 150) << "the suggested nickname was not drawn";
    EXPECT_GT(c.count(810, 630, 300, 100, kInk, 40), 80) << "the confirm button's label was not drawn";
    EXPECT_GT(distinctColours(*image), 12);

    // A click on the confirm button's centre (canvas 960, 680) through the X server.
    std::string window = windowOf(client.pid());
    ASSERT_FALSE(window.empty()) << "no window of the client";
    EXPECT_TRUE(clickUntil(window, 640, 453, [&] { return client.waitFor("login: Nickname", 7s); })) << client.log();
}

// The tutorial's first card over the street, as its card camera sees it: the card's panel with
// its title and lines, and the tap-to-continue hint under it.
TEST_F(Window, TheTutorialsFirstCardIsDrawnOverTheStreet) {
    auto image = shoot("tutorial-card.png", "Tutorial+5", {"--scene", "Tutorial"});
    ASSERT_TRUE(image);
    Canvas c{*image};
    constexpr Rgb kCard{0.12f, 0.14f, 0.22f};
    int panel = c.count(430, 660, 1060, 20, kCard, 20);
    EXPECT_GT(panel, 7000) << "the card's panel was not drawn (" << panel << " pixels)";
    int title = c.count(460, 290, 1000, 100, kAccent, 40);
    EXPECT_GT(title, 3000) << "the card's title was not drawn (" << title << " pixels)";
    int body = c.count(460, 410, 1000, 240, kText, 40);
    EXPECT_GT(body, 2500) << "the card's lines were not drawn (" << body << " pixels)";
    int hint = c.count(660, 715, 600, 70, kText, 40);
    EXPECT_GT(hint, 300) << "the tap-to-continue hint was not drawn (" << hint << " pixels)";
    EXPECT_GT(distinctColours(*image), 30) << "no street behind the card";
}

TEST_F(Window, ARaceIsDrawnAndADragChangesTheRunnersLane) {
    fs::path shot = dir_.path / "race.png";
    WindowClient client(dir_.path, server_->port(),
                        {"--scene", "SampleScene1", "--bot-countdown", "2", "--screenshot", shot.string(), "--at",
                         "race-start+3"});
    ASSERT_TRUE(client.waitFor("client: screenshot", 120s)) << client.log();
    keep(shot);
    auto image = readPng(shot);
    ASSERT_TRUE(image);
    Canvas c{*image};
    // Dusk sky above the road's far end, asphalt under the runner, lane lines, three runners.
    auto sky = c.at(960, 20);
    EXPECT_GT(sky.b, sky.g) << "the sky at the top is " << sky.r << "," << sky.g << "," << sky.b;
    auto road = c.at(960, 1060);
    EXPECT_TRUE(near(road, {0.17f, 0.17f, 0.21f}, 40)) << "the road is " << road.r << "," << road.g << "," << road.b;
    EXPECT_GT(c.count(0, 540, 1920, 540, {0.96f, 0.92f, 0.78f}, 45), 200) << "no lane lines";
    EXPECT_GT(c.count(0, 300, 1920, 500, {1, 1, 1}, 20), 100) << "no name plates over the rivals";
    // The race HUD over it: the shield button at its rectangle (game/scenes/layouts/match_layout.cpp).
    EXPECT_GT(c.count(1760, 420, 120, 120, {0.25f, 0.62f, 0.55f}, 30), 2000) << "no shield button on the HUD";
    EXPECT_GT(distinctColours(*image), 40);

    // A drag to the right across the window: the swipe recogniser makes it a lane change.
    std::string window = windowOf(client.pid());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(xdotoolOn(window, "mousemove --sync --window " + window + " 560 500 mousedown 1 mousemove --window " + window +
                        " 620 500 mousemove --window " + window + " 700 500 mouseup 1"));
    EXPECT_TRUE(client.waitFor("render: local runner now in lane 2", 10s)) << client.log();
}

// The sound of a race through SDL2_mixer on SDL's dummy driver (this machine has no sound
// device; the client must start anyway): the mixer's own log says what it actually played -
// the race's music, a mystery box opening, a skill and a hit.
TEST_F(Hearing, ARaceIsHeardThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowClient client(dir_.path, server_->port(), autopilotRace());
    ASSERT_TRUE(client.waitFor("sound: mixer open on the dummy driver", 60s)) << client.log();
    struct Heard {
        const char* what;
        std::vector<std::string> lines;  // any one of them
    };
    const Heard heard[] = {
        {"the race's music", {"played music Map1Normal"}},
        {"a mystery box", {"played clip LuckyBoxOpen"}},
        {"a skill", {"played clip Cast_", "played clip ChainCast", "played clip Shadow", "played clip FireAllBurst",
                     "played clip FrostAllBurst", "played clip Spell_"}},
        {"a hit", {"played clip Fire_Impact", "played clip Ice_Impact", "played clip Debris", "played clip Igor_Ground_Crack"}},
    };
    auto deadline = std::chrono::steady_clock::now() + 150s;
    auto missing = [&] {
        std::string log = client.log(), out;
        for (const auto& h : heard)
            if (std::none_of(h.lines.begin(), h.lines.end(), [&](const auto& l) { return log.find(l) != std::string::npos; }))
                out += std::string(out.empty() ? "" : ", ") + h.what;
        return out;
    };
    while (!missing().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(200ms);
    EXPECT_EQ(missing(), "") << client.log();
}

// A whole race to its results: the results screen asks for an interstitial, the placeholder ad
// covers the window, and its Skip button, clicked through the X server, ends it.
TEST_F(Window, TheResultsScreensInterstitialIsAPlaceholderThePlayerCanSkip) {
    fs::path shot = dir_.path / "results-ad.png";
    WindowClient client(dir_.path, server_->port(), autopilotRace(shot, "results+1", "finish"));
    ASSERT_TRUE(client.waitFor("client: screenshot", 240s)) << client.log();
    keep(shot);
    EXPECT_TRUE(client.waitFor("ads: interstitial ad shown", 5s)) << client.log();
    auto image = readPng(shot);
    ASSERT_TRUE(image);
    Canvas c{*image};
    constexpr Rgb kAdBack{0.05f, 0.10f, 0.16f}, kAdPanel{0.10f, 0.38f, 0.52f}, kAdSkip{0.30f, 0.33f, 0.40f},
        kAdComplete{0.35f, 0.85f, 0.45f}, kWhite{1, 1, 1};
    expectSpots(c, {
                       {"the ad's backdrop", 100, 1000, kAdBack},
                       {"the ad's panel", 420, 660, kAdPanel},
                       {"the skip button", 1580, 140, kAdSkip},
                       {"the complete button", 680, 905, kAdComplete},
                   });
    EXPECT_GT(c.count(360, 290, 1200, 120, kWhite, 30), 800) << "the ad's title was not drawn";
    EXPECT_GT(c.count(1560, 50, 310, 100, {0.90f, 0.95f, 1.0f}, 30), 100) << "the skip button's label was not drawn";

    // Skip (canvas 1715, 100) is window pixel (1143, 67).
    std::string window = windowOf(client.pid());
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(clickUntil(window, 1143, 67, [&] { return client.waitFor("ads: interstitial ad skipped", 4s); }))
        << client.log();
}

namespace {
// Pixels of a canvas rectangle for which `is` holds.
template <typename Pred>
int countWhere(const Canvas& c, float x, float y, float w, float h, Pred is) {
    int n = 0;
    int x0 = static_cast<int>(x * c.image.width / 1920), x1 = static_cast<int>((x + w) * c.image.width / 1920);
    int y0 = static_cast<int>(y * c.image.height / 1080), y1 = static_cast<int>((y + h) * c.image.height / 1080);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) n += is(c.image.at(px, py));
    return n;
}
// The boss's robe, trim and glow: violet, blue at least as strong as red, both over green
// (the dusk sky has no red in it, the pink neon and runners have more red than blue).
bool bossViolet(Image::Px p) { return p.b >= p.r && p.r > p.g + 15 && p.b > p.g + 40; }
}  // namespace

// A race in progress with the autopilot: the first combat message once the boss is on (the
// skill banner of a box taken). The HUD (boss meter, skill, ultimate and shield buttons), the
// open banner with its texts and the boss floating ahead of the runners are all drawn.
TEST_F(Window, ARaceShowsTheHudACombatMessageAndTheBoss) {
    auto image = shoot("race-boss.png", "boss>skill-message+0.8", autopilotRace({}, {}, "boss"), 150s);
    ASSERT_TRUE(image);
    Canvas c{*image};
    constexpr Rgb kShieldButton{0.25f, 0.62f, 0.55f}, kSkillButton{0.20f, 0.36f, 0.70f}, kHealth{0.80f, 0.16f, 0.18f};
    // A button is drawn in its colour, or - while it cannot be used (a cooldown) - in its
    // disabled look: half way to slate grey, a quarter darker (render/palette.h).
    auto button = [&c](const char* what, float x, float y, Rgb colour) {
        Rgb off{(colour.r + 0.45f) / 2 * 0.75f, (colour.g + 0.45f) / 2 * 0.75f, (colour.b + 0.5f) / 2 * 0.75f};
        auto p = c.at(x, y);
        EXPECT_TRUE(near(p, colour, 14) || near(p, off, 14)) << what << " at (" << x << ", " << y << ") is " << p.r << ","
                                                              << p.g << "," << p.b;
    };
    button("the shield button", 1760, 420, kShieldButton);
    button("the ultimate button", 1750, 770, kAccent);
    button("the common skill button", 1575, 875, kSkillButton);
    expectSpots(c, {{"the boss meter's health", 680, 180, kHealth}});
    EXPECT_GT(c.count(670, 120, 580, 40, kText, 60), 80) << "the boss meter's caption was not drawn";
    // The skill banner (1160, 700, 540, 120): the skill's name in the accent colour over its
    // second line in white.
    EXPECT_GT(c.count(1285, 710, 400, 50, kAccent, 60), 60) << "the skill banner's name was not drawn";
    EXPECT_GT(c.count(1285, 762, 400, 48, kText, 60), 60) << "the skill banner's second line was not drawn";
    // The boss above the road ahead, between the HUD's top and the runners.
    EXPECT_GT(countWhere(c, 560, 100, 800, 500, bossViolet), 400) << "the boss is not in front of the camera";
}

namespace {
// The characters by place (by their models' keys) the client's log names: on the podium in lines
// "results: NAME (CHARACTER) takes place N", in the intro in "intro: intro place N: NAME as
// CHARACTER skin ...".
enum class Placing { Podium, Intro };
std::array<std::string, 3> placedCharacters(const std::string& log, Placing placing) {
    std::array<std::string, 3> out;
    const std::string key = placing == Placing::Podium ? "takes place " : "intro place ";
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        int place = log[at + key.size()] - '1';
        if (place < 0 || place >= 3) continue;
        if (placing == Placing::Podium) {
            auto close = log.rfind(") takes", at + 1), open = log.rfind('(', close);
            if (open != std::string::npos) out[place] = log.substr(open + 1, close - open - 1);
        } else {
            auto as = log.find(" as ", at), skin = log.find(" skin ", at);
            if (as < skin && skin != std::string::npos) out[place] = log.substr(as + 4, skin - as - 4);
        }
    }
    for (auto& name : out)
        if (name == "yakuza") name = "taiga";  // the race's name of the character whose model is "taiga"
    return out;
}

// The runners' main colours (render/palette.h) as the podium's light shows their front: which
// of them a pixel is nearest to.
struct Character {
    const char* name;
    Rgb main;
};
constexpr Character kCharacters[] = {
    {"igor", {0.20f, 0.46f, 0.96f}}, {"eva", {0.96f, 0.30f, 0.56f}},  {"taiga", {0.86f, 0.14f, 0.16f}},
    {"dwayne", {0.20f, 0.76f, 0.36f}}, {"mary", {0.66f, 0.36f, 0.92f}}, {"lily", {1.00f, 0.74f, 0.18f}},
};
// The character a pixel's colour is nearest to (by its model's key: "taiga" is the race's "yakuza").
std::string nearestCharacter(Image::Px p) {
    const Character* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& c : kCharacters) {
        // Hue matters, not brightness: compare the colours scaled to the same strength.
        float sp = static_cast<float>(p.r + p.g + p.b) + 1, sc = c.main.r + c.main.g + c.main.b;
        float dr = p.r / sp - c.main.r / sc, dg = p.g / sp - c.main.g / sc, db = p.b / sp - c.main.b / sc;
        float d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = &c;
    }
    return best->name;
}
}  // namespace

// The results screen as the player sees it once the interstitial is skipped: the final camera
// on the podium past the finish line with the three finishers' figures on their places, their
// nameplates and dog tags, what the race earned and the two buttons.
TEST_F(Window, TheResultsScreenShowsThePodiumFromTheFinalCamera) {
    fs::path shot = dir_.path / "results-podium.png";
    WindowClient client(dir_.path, server_->port(), autopilotRace(shot, "podium-full>level-up-closed+1", "podium-full"));
    ASSERT_TRUE(client.waitFor("ads: interstitial ad shown", 200s)) << client.log();
    ASSERT_TRUE(client.waitFor("client: event podium-full", 90s)) << client.log();
    std::string window = windowOf(client.pid());
    ASSERT_FALSE(window.empty());
    // The ad's Skip, then the first race's rank-up pop-up over the podium: its button (canvas
    // 960, 613) closes it.
    ASSERT_TRUE(clickUntil(window, 1143, 67, [&] { return client.waitFor("ads: interstitial ad skipped", 4s); }));
    ASSERT_TRUE(client.waitFor("rank: rank", 10s)) << client.log();
    std::this_thread::sleep_for(3s);  // the pop-up fades in 2 s after the finish
    ASSERT_TRUE(clickUntil(window, 640, 409, [&] { return client.waitFor("client: event level-up-closed", 4s); }))
        << client.log();
    auto image = taken(client, shot, 30s);
    ASSERT_TRUE(image);
    Canvas c{*image};

    // Each place's figure by its colour at its chest, as the final camera shows it
    // (game/scenes/match_scene.cpp podium, the results layout's places).
    auto placed = placedCharacters(client.log(), Placing::Podium);
    struct Place {
        float chestX, chestY, plateX, plateY, numberY;
    };
    const Place places[] = {{960, 385, 960, 190, 660}, {514, 440, 522, 246, 694}, {1403, 495, 1396, 300, 726}};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& p = places[k];
        ASSERT_FALSE(placed[k].empty()) << "place " << k + 1 << " was not announced\n" << client.log();
        EXPECT_EQ(nearestCharacter(c.at(p.chestX, p.chestY)), placed[k]) << "the figure on place " << k + 1;
        EXPECT_GT(c.count(p.plateX - 200, p.plateY, 400, 58, kText, 50), 60) << "place " << k + 1 << "'s nameplate";
        EXPECT_GT(c.count(p.plateX - 28, p.plateY - 84, 56, 76, {0.78f, 0.80f, 0.86f}, 30), 500)
            << "place " << k + 1 << "'s dog tag";
        EXPECT_GT(c.count(p.plateX - 90, p.numberY, 180, 60, kInk, 60), 40) << "place " << k + 1 << "'s number";
    }
    expectSpots(c, {
                       {"the main menu button", 1020, 915, kPanel},
                       {"the race again button", 1480, 915, kAccent},
                   });
    EXPECT_GT(c.count(1000, 900, 420, 120, kText, 40), 150) << "the main menu button's label";
    EXPECT_GT(c.count(1460, 900, 400, 120, kInk, 40), 150) << "the race again button's label";
    EXPECT_GT(c.count(90, 920, 330, 90, kAccent, 40), 150) << "the experience earned";
    EXPECT_GT(c.count(60, 36, 820, 90, kText, 40), 300) << "the title";
}

// The match intro: the three contestants' figures stand in their lanes above their captions
// (name, dog tag, rank and wins), each in its character's colour.
TEST_F(Window, TheIntroShowsTheContestantsAboveTheirCaptions) {
    std::string log;
    auto image = shoot("intro.png", "intro+5", {"--scene", "SampleScene1", "--bot-countdown", "2"}, 90s, &log);
    ASSERT_TRUE(image);
    Canvas c{*image};
    auto placed = placedCharacters(log, Placing::Intro);
    const float chestX[] = {365, 960, 1555}, columnX[] = {90, 700, 1310};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_FALSE(placed[k].empty()) << "place " << k + 1 << " was not announced\n" << log;
        EXPECT_EQ(nearestCharacter(c.at(chestX[k], 330)), placed[k]) << "the contestant of place " << k + 1;
        EXPECT_GT(c.count(columnX[k] + 20, 720, 480, 70, kText, 50), 150) << "place " << k + 1 << "'s name";
        EXPECT_GT(c.count(columnX[k] + 20, 810, 120, 160, {0.78f, 0.80f, 0.86f}, 30), 3000) << "place " << k + 1 << "'s dog tag";
    }
}

// A looping source plays round and round through the mixer until it stops: the slow and
// silence holds a skill leaves on a runner loop their sound for the 8 s the effect lasts. The
// mixer's log says when it began and, when the effect went, that SDL_mixer was still playing
// it after more than one pass of the clip.
TEST_F(Hearing, ALoopingSoundPlaysUntilItsSourceStops) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowClient client(dir_.path, server_->port(), autopilotRace());
    std::string clip;
    auto deadline = std::chrono::steady_clock::now() + 200s;
    while (clip.empty() && std::chrono::steady_clock::now() < deadline) {
        std::string log = client.log();
        for (const char* hold : {"ChainHold", "ShadowHold"})
            if (log.find(std::string("played clip ") + hold + ", looping") != std::string::npos) clip = hold;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_FALSE(clip.empty()) << "no hold was heard looping\n" << client.log();
    const std::string stopped = "stopped looping clip " + clip + " after ";
    ASSERT_TRUE(client.waitFor(stopped, 20s)) << client.log();
    std::string log = client.log();
    EXPECT_EQ(log.find("looping clip " + clip + " had ended by itself"), std::string::npos) << log;
    // "after 8.0 s, passes of 1.2 s": the mixer kept it going past one pass.
    auto at = log.find(stopped) + stopped.size();
    float seconds = std::stof(log.substr(at));
    float pass = std::stof(log.substr(log.find("passes of ", at) + 10));
    EXPECT_GT(seconds, 1.5f * pass) << log.substr(at - stopped.size(), 80);
}

// The store as a player opens it from the main menu's button (a real click through the X
// server): the page's tabs, lists and coin bar over the 3D view, and the equipped model ("eva"
// for a new player) turning where the menu camera sees it, right of the lists and above the
// description, not hidden behind a page background.
TEST_F(Window, TheStoreOpensFromTheMenuAndShowsTheEquippedModelBesideItsTiles) {
    fs::path shot = dir_.path / "store.png";
    WindowClient client(dir_.path, server_->port(),
                        {"--scene", "Menu", "--screenshot", shot.string(), "--at", "store-open+1.6"});
    ASSERT_TRUE(client.waitFor("scene: loading Menu", 90s)) << client.log();
    std::string window = windowOf(client.pid());
    ASSERT_FALSE(window.empty()) << "no window of the client";
    // The customize button's centre (canvas 270, 238) in the 1280x720 window.
    ASSERT_TRUE(clickUntil(window, 180, 159, [&] { return client.waitFor("client: screenshot", 4s); }))
        << client.log();
    keep(shot);
    auto image = readPng(shot);
    ASSERT_TRUE(image) << "unreadable " << shot;
    Canvas c{*image};
    constexpr Rgb kTabOn{0.98f, 0.55f, 0.15f}, kTabOff{0.20f, 0.23f, 0.33f}, kTile{0.16f, 0.19f, 0.30f},
        kGold{0.96f, 0.78f, 0.26f}, kEvaLit{0.85f, 0.23f, 0.44f};
    expectSpots(c, {
                       {"the character tab (on)", 300, 150, kTabOn},
                       {"the skin tab (off)", 300, 255, kTabOff},
                       {"the dog-tag tab (off)", 300, 465, kTabOff},
                       {"the first character tile", 410, 150, kTile},
                       {"the store's silver coin", 1328, 70, kSilver},
                       {"the store's premium coin", 1613, 70, kGold},
                       {"the close button", 80, 640, kAccent},
                   });
    EXPECT_GT(c.count(60, 140, 300, 90, kText, 40), 150) << "the character tab's caption was not drawn";
    EXPECT_EQ(textRows(c, 1380, 30, 200, 80, kText), 1) << "the store's silver count was not drawn";
    EXPECT_GT(c.count(60, 600, 300, 90, kInk, 40), 80) << "the close button's label was not drawn";
    // The model: eva's shirt as the showcase light shows it, where the camera sees it between the
    // coin bar and the description, and nowhere over the lists.
    EXPECT_GT(c.count(1300, 150, 580, 460, kEvaLit, 30), 2000)
        << "the equipped model is not seen right of the lists";
    // (eva's own tile, the second, carries a badge in her colour)
    EXPECT_LT(c.count(400, 140, 700, 500, kEvaLit, 30) - c.count(615, 135, 215, 245, kEvaLit, 30), 20)
        << "the model stands over the lists";
    EXPECT_GT(distinctColours(*image), 12);
}
