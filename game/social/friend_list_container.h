#pragma once
// FriendListContainer: the friends page's row elements (one of each per row, filled by
// FriendListManager from the rows it made), its pictures, status texts and colours, the add
// button and the two counters. One per menu scene, published as Shared when created; the
// values come with the scene (game/scenes/social_page.cpp).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct BackgroundImages {
    std::string onlineBG;
    std::string offlineBG;
    std::string invitationBG;  // not used
};

struct FriendStatuses {
    std::string online;
    std::string offline;
    std::string invitation;  // not used
};

struct StatusColors {
    dv::engine::Color white;
    dv::engine::Color orange;  // not used
    dv::engine::Color green;
};

class FriendListContainer : public dv::engine::Component {
  public:
    std::vector<dv::engine::Ref<dv::engine::Image>> uiBackgroundImages;
    std::vector<dv::engine::Ref<dv::engine::Text>> uiUsernameTexts;
    std::vector<dv::engine::Ref<dv::engine::Text>> uiStatusTexts;
    std::vector<dv::engine::Ref<dv::engine::Button>> uiInviteButtons;
    BackgroundImages images;
    FriendStatuses statuses;
    StatusColors colors;
    dv::engine::Ref<dv::engine::Button> addFriendButton;
    dv::engine::Ref<dv::engine::Text> friendCounterText;
    dv::engine::Ref<dv::engine::Text> partySlotCounterText;

    static FriendListContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};
