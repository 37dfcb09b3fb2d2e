#pragma once
// dashvale-server's settings: flags (--name VALUE) over a config file (--config FILE, lines
// "name = value", '#' starts a comment) over built-in defaults. Each service reads the names
// it owns; the table of known names is in settings.cpp.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/address.h"
#include "base/expected.h"
#include "server/clock.h"

namespace dv::server {

class Settings {
public:
    // The value of a known setting (its default when unset).
    std::string get(const std::string& name) const;
    bool isSet(const std::string& name) const { return values_.count(name) != 0; }
    void set(const std::string& name, std::string value) { values_[name] = std::move(value); }

    std::filesystem::path dataDir() const { return get("data-dir"); }
    std::filesystem::path keysDir() const;
    // Empty: the SQLite file in the data dir. Also read from DASHVALE_DB_URL, which keeps a
    // password off the command line.
    std::string databaseUrl() const;
    dv::HostPort httpAddress() const;  // validated by parseSettings
    // The clock of every service: the system's, moved by --clock-offset-file when a test set it.
    UnixClock clock() const;

    bool showVersion = false;
    bool showHelp = false;
    std::vector<std::string> positional;  // words that are not flags (admin's subcommand and arguments)

private:
    std::map<std::string, std::string> values_;
};

dv::Expected<Settings, std::string> parseSettings(const std::vector<std::string>& args);
std::string settingsHelp();

}  // namespace dv::server
