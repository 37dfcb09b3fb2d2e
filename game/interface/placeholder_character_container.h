#pragma once
// PlaceholderCharacterContainer: the display models of the match intro and the podium, one list
// per character, each indexed by skin number (the skin keys "igor_0", "igor_1", ...). Published
// as Shared when created.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class PlaceholderCharacterContainer : public dv::engine::Component {
  public:
    std::vector<std::string> igorCharacterPrefabs;
    std::vector<std::string> evaCharacterPrefabs;
    std::vector<std::string> taigaCharacterPrefabs;
    std::vector<std::string> dwayneCharacterPrefabs;
    std::vector<std::string> maryCharacterPrefabs;
    std::vector<std::string> lilyCharacterPrefabs;

    static PlaceholderCharacterContainer* Shared(dv::engine::World& world);
    void onCreate() override;

    // The list of a character key; null for any other text.
    const std::vector<std::string>* listFor(std::string_view characterKey) const;
    std::vector<std::string>* listFor(std::string_view characterKey);
    // A display model of that character and skin at `position` (a scene object named after the
    // skin key, tagged "DisplayModel"); null when the key or the skin number is unknown.
    dv::engine::SceneObject* instantiate(std::string_view characterKey, int skinNumber,
                                         dv::engine::Vec3 position, dv::engine::Quat rotation = {});
};
