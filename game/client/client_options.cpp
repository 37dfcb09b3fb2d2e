/*
 * Turns the command line into ClientOptions, or into one error text and no options at all. A
 * single pass reads the arguments, each branch checking its own value; the rules between options
 * come after the pass, so the order in which they are typed does not matter. The first problem
 * found ends the parsing. The event syntax has its own readers here, and ClientApp::run uses
 * untilEvents again to decide which pilots a run needs.
 */
#include "game/client/client_options.h"

#include <algorithm>
#include <charconv>

#include "game/client/errands.h"
#include "game/containers/language.h"

namespace dv::game {

namespace {
template <typename T>
bool readNumber(const std::string& text, T& out) {
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // compared too: "12x" reads 12 and is still refused, as are an empty text and a leading space
    // or plus. In the "12x" case out has already been changed, so callers must not use it after a
    // false.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// "1280x720": both sides within what a window can be.
bool readSize(const std::string& text, int& width, int& height) {
    // Splits at the first x; in "1280x720x2" the rest, "720x2", then fails as a number. The bounds
    // 160 and 7680 are themselves allowed, and width and height are written only once both sides
    // have passed.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!readNumber(text.substr(0, x), w) || !readNumber(text.substr(x + 1), h)) return false;
    if (w < 160 || h < 160 || w > 7680 || h > 7680) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// "race-start" or "race-start+2.5".
bool readTimedEvent(const std::string& text, std::string& event, double& delay) {
    // Without a plus, substr takes the whole text and the delay stays 0. "race-start+2.5" gives
    // race-start and 2.5; "+2" fails for want of a name and "race-start+" for want of a number.
    // Both outputs may be written even when the answer is false.
    auto plus = text.find('+');
    event = text.substr(0, plus);
    delay = 0;
    if (event.empty()) return false;
    return plus == std::string::npos || (readNumber(text.substr(plus + 1), delay) && delay >= 0);
}
const char* clientUsage() {
    // Built once, on the first call, and kept for the life of the program, which is what keeps the
    // returned pointer valid.
    static const std::string text = [] {
        std::string t = "usage: dashvale [--headless | --window WxH] [--server URL] [--profile DIR] [--data DIR]\n"
           "                [--lang CODE] [--seed N] [--until EVENT] [--scene NAME] [--autopilot]\n"
           "                [--max-seconds S] [--realtime | --uncapped] [--screenshot FILE.png --at EVENT[+S]]\n"
           "                [--fast-until EVENT] [--bot-countdown S] [--ads player|complete|skip]\n"
           "                [--errand NAME[:ARG]]... [--races N] [--leave-race-at S] [--version]\n"
           "  EVENT: a scene name becoming active (Menu, Tutorial, ...), nickname-panel, intro, race-start,\n"
           "         boss, action-message, skill-message (a combat message's banner opens), finish, results,\n"
           "         podium-full (the third finisher placed), disconnect (the race scene's disconnect screen),\n"
           "         ad-closed, tutorial-end, store-open, races-done or party-regathered (back from a race,\n"
           "         everyone who raced is in the party room again); A>B is the first B after A; EVENT+S is\n"
           "         S game seconds after it; --until A,B stops at whichever comes first\n"
           "  --fast-until EVENT: a window's frames run undrawn and unpaced (as headless ones) until EVENT\n"
           "  --races N (with --autopilot): plays N races, back to the menu after each, then announces\n"
           "         races-done in the menu\n"
           "  --leave-race-at S (with --autopilot): leaves each race through the pause menu S game seconds\n"
           "         after its runner spawned\n"
           "  --realtime paces headless frames to real time; --uncapped runs them as fast as they go (else at\n"
           "         most 20x real time); with --uncapped, --max-seconds counts real seconds\n"
           "  --data DIR: the game's data folder (else DASHVALE_DATA, the installed one, the source tree's)\n"
           "  --lang (or --device-lang) sets the device language by its code (en, tr, fr, de, it, es, pt)\n"
           "  --ads: how each advertisement the game shows ends (the stand-in of the ad service): player waits\n"
           "         for the placeholder's Skip or Complete (the default in a window), complete watches it to\n"
           "         the end (a rewarded ad pays its reward; the default headless), skip closes it at once\n"
           "  --errand NAME[:ARG] (repeatable, with --autopilot): done in the menu, in order, before play;\n"
           "         the event errands-done follows the last one, errand-failed any that fails:\n";
        // The errand lines come from the errand table itself, so a new kind shows up in the help
        // without a change here.
        for (const auto& kind : errandKinds()) t += "           " + std::string(kind.help) + "\n";
        return t;
    }();
    return text.c_str();
}

std::vector<std::string> untilEvents(const std::string& until) {
    std::vector<std::string> events;
    // Empty pieces are dropped: "A,,B" gives A and B, and an empty text gives no events. A missing
    // comma counts as one at the end of the text, so for "A,B" from goes 0, 2, 4 and the loop ends
    // past size 3.
    for (size_t from = 0; from <= until.size();) {
        size_t comma = std::min(until.find(',', from), until.size());
        if (comma > from) events.push_back(until.substr(from, comma - from));
        from = comma + 1;
    }
    return events;
}

std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error) {
    ClientOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument and moves i onto it, so the loop does not read it again as
        // an option. It is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--uncapped") o.uncapped = true;
        else if (a == "--version") o.showVersion = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--server") { if (!value(o.server)) return std::nullopt; }
        else if (a == "--profile") { if (!value(o.profileDir)) return std::nullopt; }
        else if (a == "--data") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--until") {
            if (!value(o.until)) return std::nullopt;
            // Only the form of each event is checked, so a misspelled name passes here. The text
            // is stored whole and split again by those who use it.
            for (const auto& e : untilEvents(o.until)) {
                std::string event;
                double delay = 0;
                if (!readTimedEvent(e, event, delay)) {
                    error = "--until wants EVENT, EVENT+S or A,B, not " + o.until;
                    return std::nullopt;
                }
            }
        }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--fast-until") { if (!value(o.fastUntil)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--at") {
            // A missing value gets this message too, replacing the one value() wrote; the numeric
            // options below do the same.
            if (!value(v) || !readTimedEvent(v, o.screenshotAt, o.screenshotDelay)) {
                error = "--at needs an event, optionally with +seconds";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v) || !readSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window needs a size WxH, each between 160 and 7680";
                return std::nullopt;
            }
        } else if (a == "--device-lang" || a == "--lang") {
            if (!value(v)) return std::nullopt;
            o.deviceLanguage = Languages::deviceNameOfCode(v);
        } else if (a == "--seed") {
            if (!value(v) || !readNumber(v, o.seed)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--bot-countdown") {
            // Read into a local first, so the option is set only by a valid number. 0 is a real
            // setting and differs from unset, which leaves the match data's own countdown in
            // place.
            float seconds = 0;
            if (!value(v) || !readNumber(v, seconds) || seconds < 0) {
                error = "--bot-countdown needs a number of seconds";
                return std::nullopt;
            }
            o.botCountdown = seconds;
        } else if (a == "--ads") {
            // The assignment inside the condition is intended: an unknown word gives an empty
            // optional, which ends the parsing. When the option is not given, ClientApp picks the
            // outcome by whether there is a window.
            if (!value(v) || !(o.adOutcome = services::adOutcomeNamed(v))) {
                error = "--ads needs player, complete or skip";
                return std::nullopt;
            }
        } else if (a == "--errand") {
            if (!value(v)) return std::nullopt;
            std::string why;
            // The errand is built only to check it, and why receives the reason for a refusal.
            // What is kept is the text, added in the order typed, so repeating the option adds
            // errands where other options overwrite their value.
            if (!makeErrand(v, why)) {
                error = "--errand " + v + ": " + why;
                return std::nullopt;
            }
            o.errands.push_back(v);
        } else if (a == "--leave-race-at") {
            double seconds = 0;
            if (!value(v) || !readNumber(v, seconds) || seconds < 0) {
                error = "--leave-race-at needs a number of seconds";
                return std::nullopt;
            }
            o.leaveRaceAt = seconds;
        } else if (a == "--races") {
            if (!value(v) || !readNumber(v, o.races) || o.races < 1 || o.races > 10000) {
                error = "--races needs a number of races from 1 to 10000";
                return std::nullopt;
            }
        } else if (a == "--max-seconds") {
            if (!value(v) || !readNumber(v, o.maxSeconds) || o.maxSeconds <= 0) {
                error = "--max-seconds needs a positive number";
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // True when exactly one of the two was given. An accepted --at never leaves the event name
    // empty, so emptiness does mean that the option is absent.
    if (o.screenshot.empty() != o.screenshotAt.empty()) {
        error = "--screenshot and --at go together";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs the window (not --headless)";
        return std::nullopt;
    }
    if (o.realtime && o.uncapped) {
        error = "--realtime and --uncapped exclude each other";
        return std::nullopt;
    }
    // Uncapped also switches ClientApp::run from a limit in game time to one in real seconds,
    // which fits only a run without a window.
    if (o.uncapped && !o.headless) {
        error = "--uncapped needs --headless";
        return std::nullopt;
    }
    // ClientApp::run looks at the errands only when the autopilot is on; without this check they
    // would be ignored silently.
    if (!o.errands.empty() && !o.autopilot) {
        error = "--errand needs --autopilot";
        return std::nullopt;
    }
    while (!o.server.empty() && o.server.back() == '/') o.server.pop_back();
    // Help and version requests come back as plain flags, so a bad argument beside them is still
    // an error.
    return o;
}

}  // namespace dv::game
