// Errands for the reward calendar, the countdown chest, daily tasks and watched advertisements.
#include "game/client/errands.h"

namespace dv::game {

std::vector<ErrandKind> dailyErrandKinds() {
    return {};
}

}  // namespace dv::game
