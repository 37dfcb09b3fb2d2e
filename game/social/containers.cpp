// The social pages' reference holders, published when created.
#include "engine/world.h"
#include "game/social/friend_list_container.h"
#include "game/social/party_ui_container.h"
#include "game/social/pop_up_container.h"

// Each holder stores itself in its world's shared slot for its type when created, and Shared reads
// that slot back. A holder created later in the same world replaces the earlier one, and callers
// must expect null until one exists.
PopUpContainer* PopUpContainer::Shared(dv::engine::World& world) {
    return world.shared<PopUpContainer>().get();
}

void PopUpContainer::onCreate() {
    world().shared<PopUpContainer>() = this;
}

PartyUIContainer* PartyUIContainer::Shared(dv::engine::World& world) {
    return world.shared<PartyUIContainer>().get();
}

void PartyUIContainer::onCreate() {
    world().shared<PartyUIContainer>() = this;
}

FriendListContainer* FriendListContainer::Shared(dv::engine::World& world) {
    return world.shared<FriendListContainer>().get();
}

void FriendListContainer::onCreate() {
    world().shared<FriendListContainer>() = this;
}
