#pragma once
// PopUpContainer: the sender's name on the friend-request and party-invitation pop-ups (the
// pop-ups themselves are MainMenuUIContainer's friendRequestPopupFade and partyInvitePopupFade).
// One per menu scene, published as Shared when created.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

class PopUpContainer : public dv::engine::Component {
  public:
    dv::engine::Ref<dv::engine::Text> friendRequestUsernameText;
    dv::engine::Ref<dv::engine::Text> partyInviteUsernameText;

    static PopUpContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};
