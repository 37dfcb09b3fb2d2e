/*
 * Times the opening of the race: the fade is black from 0.8 s to 1.2 s, so the camera swap at 1.1
 * s is hidden, and the object is destroyed only after connecting.
 */
#include "game/interface/start_anim.h"

#include "engine/world.h"
#include "game/networking/match_room.h"

void StartAnim::onStart() {
    if (auto* match = networking.get())
        if (auto* fade = match->blackFade.get()) {
            fade->fadeTo(1.0f, 0.8f);
            fade->fadeTo(0.0f, 1.0f, 1.2f);
        }
    schedule<&StartAnim::beginConnection>(kConnectAt);
    schedule<&StartAnim::removeSelf>(kRemoveAt);
}

void StartAnim::beginConnection() {
    if (auto* camera = StartCamera.get()) camera->setActive(false);
    if (auto* camera = InspectorCamera.get()) camera->setActive(true);
    if (auto* match = networking.get()) match->Connect();
}

void StartAnim::removeSelf() {
    world().destroy(gameObject());
}
