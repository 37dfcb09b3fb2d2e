#pragma once
// A headless dashvale client for the party tests: straight in the menu on the autopilot, doing
// its errands there, until the party is whole again after its race (a later --until wins), with
// its nickname and the last lines of its log for failure messages.
#include <sstream>
#include <string>
#include <vector>

#include "integration/backend/client_process.h"
#include "integration/backend/scratch.h"

namespace dv::testing {

// One headless client straight in the menu on the autopilot, doing `errands` there, until the
// party is whole again after its race.
class PartyClient : public ClientProcess {
  public:
    PartyClient(const std::filesystem::path& dir, int port, const std::string& name, int seed,
                const std::vector<std::string>& extra)
        : ClientProcess(args(dir, port, name, seed, extra), dir / (name + ".log")), name_(name) {}

    const std::string& name() const { return name_; }
    // The nickname it registered with (empty until then).
    std::string nickname() const {
        auto names = captures(R"((?:Registered|Logged in) as (\S+);)");
        return names.empty() ? std::string() : names.front();
    }
    // The last lines of its log, for a failure message.
    std::string tail(size_t lines = 25) const {
        std::vector<std::string> all;
        std::istringstream in(log());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        std::string out = "--- " + name_ + " (last lines) ---\n";
        for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
            out += all[i] + "\n";
        return out;
    }

  private:
    static std::vector<std::string> args(const std::filesystem::path& dir, int port, const std::string& name,
                                         int seed, const std::vector<std::string>& extra) {
        std::vector<std::string> a = {"--headless",
                                      "--server",
                                      "http://127.0.0.1:" + std::to_string(port),
                                      "--profile",
                                      (dir / ("profile-" + name)).string(),
                                      "--autopilot",
                                      "--scene",
                                      "Menu",
                                      "--until",
                                      "party-regathered",
                                      "--seed",
                                      std::to_string(seed),
                                      "--max-seconds",
                                      "2400"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string name_;
};

// Every client's last lines, one after the other.
inline std::string tails(const std::vector<PartyClient*>& clients) {
    std::string out;
    for (auto* c : clients) out += c->tail();
    return out;
}

}  // namespace dv::testing
