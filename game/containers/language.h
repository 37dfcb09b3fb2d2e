#pragma once
// Language codes, the order the menu's language button steps through them, and the mapping from
// the device's system language.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Languages {

inline constexpr std::array<std::string_view, 7> kCycle = {"TR", "ENG", "FR", "GER", "ITA", "SPA", "PT"};

inline bool isKnown(std::string_view code) {
    for (auto c : kCycle)
        if (c == code) return true;
    return false;
}

// The code after `code` in the button's cycle; a code outside the seven has no next one.
inline std::optional<std::string> next(std::string_view code) {
    for (size_t i = 0; i < kCycle.size(); ++i)
        if (kCycle[i] == code) return std::string(kCycle[(i + 1) % kCycle.size()]);
    return std::nullopt;
}

// The device's system language (by its English name) → a code; every other language is "ENG".
inline std::string fromDevice(std::string_view deviceLanguage) {
    struct Entry { std::string_view device, code; };
    static constexpr Entry kMap[] = {{"Turkish", "TR"},  {"French", "FR"},  {"German", "GER"},
                                     {"Italian", "ITA"}, {"Spanish", "SPA"}, {"Portuguese", "PT"}};
    for (auto& e : kMap)
        if (e.device == deviceLanguage) return std::string(e.code);
    return "ENG";
}

// What the first login stores into "Language": only Turkish devices get their own code.
inline std::string loginFillIn(std::string_view deviceLanguage) {
    return deviceLanguage == "Turkish" ? "TR" : "ENG";
}

// Device language given as a code on the command line ("TR", "GER", "JA" ...) → English name.
inline std::string deviceNameOfCode(std::string_view code) {
    struct Entry { std::string_view code, device; };
    static constexpr Entry kMap[] = {{"TR", "Turkish"},  {"ENG", "English"},   {"EN", "English"},
                                     {"FR", "French"},   {"GER", "German"},    {"DE", "German"},
                                     {"ITA", "Italian"}, {"IT", "Italian"},    {"SPA", "Spanish"},
                                     {"ES", "Spanish"},  {"PT", "Portuguese"}, {"JA", "Japanese"},
                                     {"JP", "Japanese"}};
    for (auto& e : kMap)
        if (e.code == code) return std::string(e.device);
    return std::string(code);
}

}  // namespace Languages
