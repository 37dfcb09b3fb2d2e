#pragma once
// PartyUIContainer: the party window (a fade group of the friends page), the local player's
// template with its leader icon, name and leave button, and the three member slots with their
// leader icons, names and kick buttons. One per menu scene, published as Shared when created.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct LocalPlayerTemplate {
    dv::engine::Ref<dv::engine::SceneObject> localPlayerTemplate;
    dv::engine::Ref<dv::engine::Image> partyLeaderIcon;
    dv::engine::Ref<dv::engine::Text> usernameText;
    dv::engine::Ref<dv::engine::Button> leavePartyButton;
};

class PartyUIContainer : public dv::engine::Component {
  public:
    static constexpr int kMemberSlots = 3;

    LocalPlayerTemplate localPlayerTemplate;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> partyMemberTemplates;
    dv::engine::Ref<dv::engine::FadeGroup> partyWindow;
    std::vector<dv::engine::Ref<dv::engine::Image>> uiPartyLeaderIcons;
    std::vector<dv::engine::Ref<dv::engine::Text>> uiUsernameTexts;
    std::vector<dv::engine::Ref<dv::engine::Button>> uiKickButtons;

    static PartyUIContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};
