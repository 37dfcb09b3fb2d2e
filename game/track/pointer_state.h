#pragma once
// The pointer as the menu's small scene components read it: which buttons went down or are held
// this frame, the pointer's movement (axes), the scroll wheel and the object a press started on.
// The front end (or a test) fills it before each tick; the per-frame edges clear after it.
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace dv::game {

class PointerState : public engine::WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int order() const override { return 1000; }  // after everything else of the frame
    void afterRoutines() override {
        primaryDown = secondaryDown = false;
        axes = {};
        scroll = 0;
    }

    bool primaryDown = false;    // went down this frame
    bool primaryHeld = false;
    bool secondaryDown = false;  // went down this frame
    bool secondaryHeld = false;
    bool middleHeld = false;
    engine::Vec2 axes{};         // movement this frame
    float scroll = 0;            // wheel this frame
    engine::Ref<engine::SceneObject> pressedObject;  // where the held primary press started
};

}  // namespace dv::game
