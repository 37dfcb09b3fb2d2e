#pragma once
// ProfileManager: the name plate and dog tag over a runner, one on each dressed runner of a race
// (the runner template puts it there, with the plate: a "NamePlate" object whose text is the
// first text element under the runner and whose "Dogtag" image is `dogtagImage`). Half a second
// after the runner starts, SetUsername writes who runs it: a bot's nickname from its intro data,
// another player's nickname; the player's own runner keeps its text and hides its dog tag.
// SetDogtag, sent by every runner's owner at its start to all clients (buffered, so a client that
// joins later gets it too), shows the dog tag by number. The front end draws the plates of the
// other runners from here.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/networking/catalogue_receiver.h"

class ProfileManager : public dv::engine::Component, public dv::game::CatalogueReceiver<ProfileManager> {
  public:
    static constexpr std::string_view kReceiver = "ProfileManager";
    static constexpr float kUsernameDelay = 0.5f;

    std::string botName;
    dv::engine::Ref<dv::engine::Image> dogtagImage;

    void onCreate() override;
    void onStart() override;

    void SetUsername();
    void SetDogtag(int dogtagNumber);

    // The plate's text element (the first under the runner), or null.
    dv::engine::Text* plateText() const;
    // What the plate shows: its text ("" before SetUsername) and the dog tag's sprite while shown.
    std::string plateName() const;
    std::string plateDogtag() const;

    // Adds the plate's objects and this component to a dressed runner.
    static ProfileManager& addTo(dv::engine::SceneObject& runner);
};
