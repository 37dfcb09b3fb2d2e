// MainSceneUI's race search: the timer, the loading cover after 3 s, the loading scene after 4 s,
// the cancel, and the party's start and cancel passed on to the other members.
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/containers/player_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/menu/menu_hooks.h"
#include "game/networking/game_network_view.h"
#include "game/networking/room_names.h"

namespace {
void setShown(const dv::engine::Ref<dv::engine::SceneObject>& object, bool shown) {
    if (auto* o = object.get()) o->setActive(shown);
}
void setShown(const dv::engine::Ref<dv::engine::Text>& text, bool shown) {
    if (auto* t = text.get()) t->gameObject().setActive(shown);
}
// The timer, its caption and cancel while searching; play otherwise.
void showSearch(MainMenuUIContainer& c, bool searching) {
    setShown(c.waitingTimer, searching);
    setShown(c.waitingplayertext, searching);
    setShown(c.cancelSearch, searching);
    setShown(c.playText, !searching);
}
}  // namespace

// Search steps 1 to 5, shared by the own start and the party leader's.
void MainSceneUI::beginSearch() {
    waitTimer = 0;
    isStartedLooking = true;
    if (auto* c = ui()) showSearch(*c, true);
    startRoutine(FadeLoad());
    startRoutine(LoadMainMenu());
    currentPage = "play";
    log().info("menu", "race search started");
}

// Cancel steps 1 to 5, shared by the own cancel and any member's.
void MainSceneUI::endSearch() {
    waitTimer = 0;
    isStartedLooking = false;
    if (auto* c = ui()) {
        showSearch(*c, false);
        if (auto* cover = c->loadingFade.get()) {
            cover->fadeTo(0, kCoverFade);
            // A cover that faded in keeps no hold on the menu's presses once it goes.
            cover->setFlags(false);
        }
    }
    stopAllRoutines();
    currentPage = "main";
    log().info("menu", "race search cancelled");
}

// The leader names the race room the whole party meets in; the members hear it with the start.
void MainSceneUI::startSearch() {
    beginSearch();
    auto* player = PlayerContainer::Shared(world());
    if (!player || !player->isInParty || !player->isPartyLeader) return;
    std::string raceRoom = dv::game::roomNameOf(random().range(0.0f, kRaceRoomNameRange));
    world().system<dv::game::MenuHooks>().PartyRaceRoom(raceRoom, true);
    if (auto* view = getComponent<dv::game::GameNetworkView>())
        view->RPC("StartQueueSimultaneously", dv::game::RpcTarget::OthersBuffered, raceRoom);
}

void MainSceneUI::cancelSearch() {
    endSearch();
    auto* player = PlayerContainer::Shared(world());
    if (!player || !player->isInParty) return;
    world().system<dv::game::MenuHooks>().PartyRaceRoom("", false);
    if (auto* view = getComponent<dv::game::GameNetworkView>())
        view->RPC("StopQueueSimultaneously", dv::game::RpcTarget::OthersBuffered);
}

dv::engine::Routine MainSceneUI::FadeLoad() {
    co_await dv::engine::wait(kCoverDelay);
    if (auto* c = ui())
        if (auto* cover = c->loadingFade.get()) {
            cover->setFlags(true);
            cover->fadeTo(1, kCoverFade);
        }
}

// The scene is never held back: a cancel after the load began stops only this polling, and the
// change to the loading scene goes on.
dv::engine::Routine MainSceneUI::LoadMainMenu() {
    co_await dv::engine::wait(kLoadDelay);
    if (auto* save = PlayerSave::Shared(world())) save->sceneToLoad = "SampleScene1";
    auto load = world().scenes().loadAsync("LoadingScene");
    auto done = [load] {
        if (load->progress >= 0.9f) load->allowSceneActivation = true;
        return load->isDone;
    };
    co_await dv::engine::until(done);
}
