#pragma once
// DogtagContainer: the dog-tag pictures by dog-tag number (the index in the store catalogue),
// wherever a runner's dog tag is shown: the store and the menu, the match intro, the results'
// podium and the rivals' plates. Published as Shared when created; the scene fills the list.
#include <string>
#include <vector>

#include "engine/component.h"

class DogtagContainer : public dv::engine::Component {
  public:
    std::vector<std::string> dogtagList;  // sprite keys ("dogtag_standard") by dog-tag number

    static DogtagContainer* Shared(dv::engine::World& world);
    void onCreate() override;

    // The picture of dog tag `number`; "" for a number outside the list (nothing is shown).
    std::string picture(int number) const;
    // The picture key of a dog-tag name.
    static std::string pictureOf(const std::string& dogtagName) { return "dogtag_" + dogtagName; }
};
