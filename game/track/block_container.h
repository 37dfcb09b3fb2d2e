#pragma once
// BlockContainer: the race scene's block templates (blockArray), published as Shared.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "game/track/course_data.h"

class BlockContainer : public dv::engine::Component {
public:
    std::vector<std::shared_ptr<const dv::game::BlockData>> blockArray;

    static BlockContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};
