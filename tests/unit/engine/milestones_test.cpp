// Milestones: a moment by its name, or "A>B" - the first B announced after A (the client's
// --at boss>skill-message waits for a banner once the boss is on, not for an earlier one).
#include <gtest/gtest.h>

#include "engine/milestones.h"
#include "engine/world.h"

namespace dv::engine {

TEST(Milestones, AnEventAfterAnotherCountsOnlyInThatOrder) {
    struct Case {
        std::vector<const char*> announced;
        const char* asked;
        bool reached;
    };
    const Case cases[] = {
        {{"race-start", "skill-message"}, "skill-message", true},
        {{"race-start"}, "skill-message", false},
        {{"skill-message", "boss"}, "boss>skill-message", false},  // the banner came first
        {{"skill-message", "boss", "skill-message"}, "boss>skill-message", true},
        {{"boss", "action-message"}, "boss>skill-message", false},
        {{"boss"}, "boss>boss", false},  // a second one
        {{"boss", "boss"}, "boss>boss", true},
    };
    for (const auto& c : cases) {
        World world;
        auto& milestones = world.system<Milestones>();
        std::string order;
        for (const char* name : c.announced) {
            milestones.announce(name);
            order += std::string(order.empty() ? "" : ", ") + name;
        }
        EXPECT_EQ(milestones.reached(c.asked), c.reached) << c.asked << " after " << order;
    }
}

}  // namespace dv::engine
