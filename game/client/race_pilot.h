#pragma once
// The autopilot's part in a race. Each frame it looks at the track ahead of the local runner and
// plays it through the player's own input: swipes on the screen (up over a ground bar, down
// under an overhead bar, sideways round a wall in its lane) and taps on the HUD's buttons (the
// common skill while it holds one and has someone to aim at, the ultimate through the target
// menu once ready, the shield while a bolt warning shows). Mystery boxes in a free lane draw it
// over. It logs what happens to its runner, one line per event ("autopilot: ...").
#include <cstdint>
#include <string>
#include <vector>

#include "game/client/pilot_input.h"

namespace dv::engine {
class World;
}

class Player_Controller;

namespace dv::game {

class Autopilot;

class RacePilot {
public:
    // What the pilot saw happen to its runner.
    struct Tally {
        int boxes = 0;
        int skills = 0;
        int ultimates = 0;
        int shields = 0;
        int hits = 0;
    };
    // A pilot that does not steer only presses the HUD's buttons (a yardstick for steering).
    explicit RacePilot(bool steer = true) : steer_(steer) {}

    void frame(engine::World& world);
    const Tally& tally() const { return tally_; }

    static constexpr float kJumpAhead = 4.0f;   // track units: start a jump or slide this close
    static constexpr float kDodgeAhead = 9.0f;  // change lane round a wall this close
    static constexpr float kBoxAhead = 14.0f;   // look this far for a box in a free lane

private:
    void observe(engine::World& world, Player_Controller& runner);
    void steer(engine::World& world, Player_Controller& runner);
    void pressButtons(engine::World& world, Player_Controller& runner);

    bool steer_;
    Tally tally_;
    pilot::Swipe swipe_;  // the swipe in progress
    int lastInventory_ = 0;
    int lastSpecialCount_ = 0;
    bool wasHit_ = false;
    bool targetMenuOpen_ = false;
    int menuWait_ = 0;

  public:
    // The mystery boxes among the world's objects, by id. Each object is looked at once, the
    // first frame the pilot sees it: a box gets its controller in the frame it is made.
    struct BoxIndex {
        std::vector<std::uint64_t> ids;  // the live boxes, ascending
        std::uint64_t newest = 0;        // every object up to this id has been looked at
    };

  private:
    BoxIndex boxes_;
};

// Registers the race pilot for the scene named `scene`.
void addRacePilot(Autopilot& autopilot, const std::string& scene);

}  // namespace dv::game
