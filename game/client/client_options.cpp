#include "game/client/client_options.h"

#include <charconv>

#include "game/containers/language.h"

namespace dv::game {

namespace {
template <typename T>
bool readNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}
}  // namespace

const char* clientUsage() {
    return "usage: dashvale [--headless] [--server URL] [--profile DIR] [--device-lang CODE] [--seed N]\n"
           "                [--until EVENT] [--scene NAME] [--autopilot] [--max-seconds S] [--realtime]\n"
           "                [--bot-countdown S] [--version]\n"
           "  EVENT: a scene name becoming active (Menu, Tutorial, ...), race-start or results\n";
}

std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error) {
    ClientOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        else if (a == "--version") o.showVersion = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--server") { if (!value(o.server)) return std::nullopt; }
        else if (a == "--profile") { if (!value(o.profileDir)) return std::nullopt; }
        else if (a == "--until") { if (!value(o.until)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--device-lang") {
            if (!value(v)) return std::nullopt;
            o.deviceLanguage = Languages::deviceNameOfCode(v);
        } else if (a == "--seed") {
            if (!value(v) || !readNumber(v, o.seed)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--bot-countdown") {
            float seconds = 0;
            if (!value(v) || !readNumber(v, seconds) || seconds < 0) {
                error = "--bot-countdown needs a number of seconds";
                return std::nullopt;
            }
            o.botCountdown = seconds;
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
    while (!o.server.empty() && o.server.back() == '/') o.server.pop_back();
    return o;
}

}  // namespace dv::game
