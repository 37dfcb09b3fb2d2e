/*
 * Reads the social page addresses from menu.json and checks them before the menu may use them.
 * load only fetches the text, within the size limit, and parse does the checking, so parse can
 * also be given JSON directly. Both return false with a message in error.
 */
#include "game/menu/menu_data.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/text_file.h"

namespace dv::game {

bool MenuData::load(const std::filesystem::path& dataDir, std::string& error) {
    auto text = engine::readTextFile(dataDir / "menu.json", kMaxFileBytes);
    if (!text) {
        error = text.error();
        return false;
    }
    return parse(*text, error);
}

// Each address is an http(s) address: the menu hands it to the device browser as it stands.
bool MenuData::parse(std::string_view json, std::string& error) {
    // Parsing without exceptions: broken JSON gives a discarded value, which is not an object and
    // so ends in the same error as a missing socialPages.
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object() || !root.contains("socialPages") || !root["socialPages"].is_object()) {
        error = "menu.json: socialPages must be an object of addresses";
        return false;
    }
    const auto& pages = root["socialPages"];
    struct Page {
        const char* name;
        std::string* url;
    };
    const Page wanted[] = {{"discord", &discordURL},
                           {"facebook", &facebookURL},
                           {"twitter", &twitterURL},
                           {"instagram", &instagramURL}};
    for (const auto& page : wanted) {
        auto it = pages.find(page.name);
        std::string url = it != pages.end() && it->is_string() ? it->get<std::string>() : std::string();
        // rfind from position 0 tests only the start of the text. A missing or non-string entry
        // has become "" and fails here too.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            error = fmt::format("menu.json: socialPages.{} must be an http(s) address", page.name);
            return false;
        }
        *page.url = url;
    }
    return true;
}

}  // namespace dv::game
