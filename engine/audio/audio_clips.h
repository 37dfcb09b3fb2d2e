#pragma once
// The clips a world knows, by name, with their lengths in seconds. A clip that was never
// registered plays for defaultLength() (so a sound still ends), and the front end may bring its
// own sound for it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system.h"

namespace dv::engine {

class AudioClips final : public WorldSystem {
  public:
    explicit AudioClips(World& world) : WorldSystem(world) {}

    void add(std::string name, float seconds);
    bool contains(std::string_view name) const { return lengths_.find(name) != lengths_.end(); }
    std::optional<float> find(std::string_view name) const;
    // The registered length, or defaultLength().
    float length(std::string_view name) const;
    void setDefaultLength(float seconds) { defaultLength_ = seconds > 0 ? seconds : defaultLength_; }
    float defaultLength() const { return defaultLength_; }

  private:
    std::map<std::string, float, std::less<>> lengths_;
    float defaultLength_ = 1.0f;
};

}  // namespace dv::engine
