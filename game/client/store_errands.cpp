// Errands for buying, equipping and choosing in the store.
#include "game/client/errands.h"

namespace dv::game {

std::vector<ErrandKind> storeErrandKinds() {
    return {};
}

}  // namespace dv::game
