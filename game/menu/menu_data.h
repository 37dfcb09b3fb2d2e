#pragma once
// The main menu's settings from data/menu.json: the addresses of the studio's four social pages
// (the menu's "Follow us" buttons open them in the device browser). Read once at the client's
// start; a world without it opens nothing.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/system.h"

namespace dv::game {

class MenuData : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    std::string discordURL, facebookURL, twitterURL, instagramURL;

    bool load(const std::filesystem::path& dataDir, std::string& error);
    bool parse(std::string_view json, std::string& error);
};

}  // namespace dv::game
