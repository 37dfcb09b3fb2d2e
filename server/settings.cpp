#include "server/settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "server/redis/redis_endpoint.h"

namespace dv::server {

namespace {
struct Known {
    const char* name;
    const char* defaultValue;
    const char* help;
};

// Every setting the program knows; other services add their rows here.
const Known kKnown[] = {
    {"config", "", "FILE  settings file of 'name = value' lines"},
    {"data-dir", "dashvale-data", "DIR  where the SQLite database, the keys and the lock file live"},
    {"db", "", "URL  postgresql://USER:PASSWORD@HOST:PORT/DB instead of SQLite (or DASHVALE_DB_URL)"},
    {"db-schema", "dashvale", "NAME  PostgreSQL schema that holds the tables"},
    {"keys-dir", "", "DIR  signing keys (default DATA_DIR/keys)"},
    {"http", "127.0.0.1:8080", "HOST:PORT  backend, sign-in and time endpoints (port 0: any free port)"},
    {"http-threads", "32", "N  threads that run HTTP requests (connections wait apart from them)"},
    {"http-request-seconds", "10", "N  deadline for a whole HTTP request, head and body"},
    {"relay", "", "HOST:PORT  the relay service's address (its first worker's; the others take free ports)"},
    {"relay-threads", "", "N  relay workers, 1 to 8, each a thread with its own port (default: the cores, up to 8)"},
    {"directory", "",
     "URL  redis://HOST:PORT (or redis://:PASSWORD@HOST:PORT): where the relay's rooms and players and the "
     "chat's users are shared with other dashvale-server processes (default: this process's own)"},
    {"chat", "", "HOST:PORT  the chat service's address"},
    {"relay-public", "",
     "HOST:PORT  the first relay worker's address as clients are told it, when a proxy or NAT stands in front (the "
     "others are told that host with their own ports)"},
    {"chat-public", "", "HOST:PORT  the chat service's address as clients are told it"},
    {"time-url", "", "URL  time service clients are sent to (default: this server's /time)"},
    {"shortest-race-seconds", "60", "N  no race ends sooner: a save's silver is bounded by the races since the last credit"},
    {"clock-offset-file", "",
     "FILE  for tests only: the server's clock adds the seconds written in FILE, read at each use "
     "(absent or unreadable: none)"},
};

const Known* findKnown(std::string_view name) {
    for (const auto& k : kKnown)
        if (name == k.name) return &k;
    return nullptr;
}

std::string trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

dv::Expected<dv::Done, std::string> readConfigFile(const std::string& path, Settings& into,
                                                        const std::map<std::string, std::string>& fromFlags) {
    std::ifstream in(path);
    if (!in) return dv::unexpected("cannot read the config file " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) return dv::unexpected(path + ":" + std::to_string(number) + ": expected name = value");
        std::string name = trim(line.substr(0, eq));
        if (!findKnown(name) || name == "config")
            return dv::unexpected(path + ":" + std::to_string(number) + ": unknown setting " + name);
        if (!fromFlags.count(name)) into.set(name, trim(line.substr(eq + 1)));
    }
    return dv::Done{};
}
bool wholeNumberIn(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}
}  // namespace

std::string Settings::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it != values_.end()) return it->second;
    const Known* k = findKnown(name);
    return k ? k->defaultValue : "";
}

std::filesystem::path Settings::keysDir() const {
    std::string dir = get("keys-dir");
    return dir.empty() ? dataDir() / "keys" : std::filesystem::path(dir);
}

std::string Settings::databaseUrl() const {
    std::string url = get("db");
    if (url.empty())
        if (const char* env = std::getenv("DASHVALE_DB_URL")) url = env;
    return url;
}

dv::HostPort Settings::httpAddress() const {
    return parseHostPort(get("http")).value_or(dv::HostPort{"127.0.0.1", 8080});
}

UnixClock Settings::clock() const {
    std::string file = get("clock-offset-file");
    return file.empty() ? systemClock() : offsetClock(file);
}

dv::Expected<Settings, std::string> parseSettings(const std::vector<std::string>& args) {
    Settings s;
    std::map<std::string, std::string> flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--version") {
            s.showVersion = true;
        } else if (a == "--help" || a == "-h") {
            s.showHelp = true;
        } else if (a.rfind("--", 0) == 0) {
            std::string name = a.substr(2), value;
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.erase(eq);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return dv::unexpected("--" + name + " needs a value");
            }
            if (!findKnown(name)) return dv::unexpected("unknown option --" + name);
            flags[name] = value;
            s.set(name, value);
        } else {
            s.positional.push_back(a);
        }
    }
    if (flags.count("config"))
        if (auto r = readConfigFile(flags["config"], s, flags); !r) return dv::unexpected(r.error());
    for (const char* name : {"http", "relay", "chat", "relay-public", "chat-public"}) {
        std::string v = s.get(name);
        if (!v.empty() && !parseHostPort(v))
            return dv::unexpected(std::string("--") + name + " wants HOST:PORT, not " + v);
    }
    const struct { const char* name; int low, high; } numbers[] = {{"http-threads", 4, 4096},
                                                                   {"http-request-seconds", 1, 600},
                                                                   {"shortest-race-seconds", 1, 86400}};
    for (const auto& n : numbers)
        if (!wholeNumberIn(s.get(n.name), n.low, n.high))
            return dv::unexpected(std::string("--") + n.name + " wants a number from " + std::to_string(n.low) +
                                  " to " + std::to_string(n.high));
    if (std::string n = s.get("relay-threads"); !n.empty()) {
        int workers = 0;
        auto [at, err] = std::from_chars(n.data(), n.data() + n.size(), workers);
        if (err != std::errc() || at != n.data() + n.size() || workers < 1 || workers > 8)
            return dv::unexpected("--relay-threads wants a number from 1 to 8");
    }
    if (std::string d = s.get("directory"); !d.empty())
        if (auto endpoint = redis::parseRedisUrl(d); !endpoint) return dv::unexpected(endpoint.error());
    if (s.get("data-dir").empty()) return dv::unexpected("--data-dir must not be empty");
    return s;
}

std::string settingsHelp() {
    std::string out;
    for (const auto& k : kKnown) {
        out += "  --" + std::string(k.name) + " " + k.help;
        if (*k.defaultValue) out += std::string(" [") + k.defaultValue + "]";
        out += "\n";
    }
    return out;
}

}  // namespace dv::server
