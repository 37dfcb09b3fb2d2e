#pragma once
// Command-line settings of the game client `dashvale`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_stand_in.h"

namespace dv::game {

struct ClientOptions {
    bool headless = false;
    std::string server = "http://127.0.0.1:8080";  // the backend; the rest from /v1/endpoints
    std::string profileDir;                          // preferences and device account of one player
    std::string dataDir;                             // the data folder (empty: base/data_paths.h's lookup)
    std::string deviceLanguage = "English";          // as the device reports it
    std::uint64_t seed = 0;                          // 0: from the time of day
    std::string until;                               // stop when this event (or one of "A,B") happens
    std::string scene;                               // start straight in this scene
    std::optional<float> botCountdown;               // the race scene's wait for players (s)
    bool autopilot = false;
    std::vector<std::string> errands;                // --errand: menu errands of the autopilot, in order
    std::optional<services::AdOutcome> adOutcome;    // --ads; unset: the player in a window, complete headless
    std::optional<double> leaveRaceAt;               // the autopilot leaves each race this long after its start
    int races = 1;                                   // races the autopilot plays, back to the menu after each
    double maxSeconds = 900;                         // give up after this much game time (real time with --uncapped)
    double frameSeconds = 1.0 / 60.0;
    bool realtime = false;                           // pace headless frames to real time
    bool uncapped = false;                           // headless frames as fast as they run (no 20x cap)
    int windowWidth = 1280, windowHeight = 720;      // the window's size in pixels
    std::string screenshot;                          // write a PNG of the window ...
    std::string screenshotAt;                        // ... when this event happens
    double screenshotDelay = 0;                      // ... this many game seconds later ("EVENT+S")
    std::string fastUntil;                           // a window runs undrawn and unpaced until this event
    bool showVersion = false;
    bool showHelp = false;
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error);
const char* clientUsage();
// The events of --until: "Tutorial,Menu" is either; "" is none.
std::vector<std::string> untilEvents(const std::string& until);
// "race-start" or "race-start+2.5" (S game seconds after the event); false when malformed.
bool readTimedEvent(const std::string& text, std::string& event, double& delay);

}  // namespace dv::game
