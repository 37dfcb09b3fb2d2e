#pragma once
// What the front end draws an object with: a list of materials (named float values such as a
// dissolve "_Cutoff") and whether it is a skinned character mesh. Switching the component off
// hides the object. Game code copies and changes materials; it never draws.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace dv::game {

struct Material {
    std::string name;
    std::map<std::string, float, std::less<>> floats;
};

class Renderer : public engine::Component {
public:
    Renderer() = default;
    explicit Renderer(std::shared_ptr<Material> material, bool skinned = false) : skinned(skinned) {
        if (material) materials.push_back(std::move(material));
    }
    std::vector<std::shared_ptr<Material>> materials;
    bool skinned = false;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials.front() = std::move(m);
    }
};

}  // namespace dv::game
