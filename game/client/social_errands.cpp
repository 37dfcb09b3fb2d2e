// Errands for friends, direct messages and parties.
#include "game/client/errands.h"

namespace dv::game {

std::vector<ErrandKind> socialErrandKinds() {
    return {};
}

}  // namespace dv::game
