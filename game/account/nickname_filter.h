#pragma once
// The nickname profanity filter of one world, loaded once from the word lists the build ships
// (data/profanity). Until lists are loaded it refuses every nickname: a filter without
// its words must not wave names through.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/system.h"
#include "contract/profanity/profanity_filter.h"

namespace dv::game {

class NicknameFilter : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    // Loads the seven lists of `dir`; false with the reason in `error` when any is missing.
    bool load(const std::filesystem::path& dir, std::string& error);
    contract::ProfanityFilter& filter() { return filter_; }
    bool ready() const { return ready_; }
    void markReady() { ready_ = true; }  // for filters filled by hand (tests)

    // True when the filter objects to nothing in `text`.
    bool isClean(std::string_view text) const { return ready_ && filter_.isClean(text); }

  private:
    contract::ProfanityFilter filter_;
    bool ready_ = false;
};

}  // namespace dv::game
