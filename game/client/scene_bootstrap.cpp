/*
 * Signs the player in without the opening scene's screens and then loads the requested scene.
 * startWithSignIn() creates the lasting objects and a holder whose routine runs the steps in
 * strict order: game-services sign-in, proof, registration, profile and preferences, scene load.
 * Each step needs the one before it, and a failure ends the routine with a logged reason and a
 * request to quit.
 */
#include "game/client/scene_bootstrap.h"

#include "contract/records.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/containers/language.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/account/time_manager.h"
#include "game/containers/player_container.h"

namespace dv::game {

using contract::GameInfo;
using contract::gameInfoFromJson;
using contract::Json;
using contract::RegisterResponse;

void startWithSignIn(engine::World& world, const std::string& scene) {
    // Player and PlayerSave are created only when the world has none, so an existing profile
    // holder is kept.
    if (!PlayerContainer::Shared(world)) world.createObject("Player").addComponent<PlayerContainer>();
    if (!PlayerSave::Shared(world)) world.createObject("PlayerSave").addComponent<PlayerSave>();
    world.createObject("TimeManager").addComponent<TimeManager>();
    if (!world.find("AudioManager")) world.createObject("AudioManager").setKeepAcrossScenes(true);
    auto& holder = world.createObject("SceneBootstrap");
    holder.setKeepAcrossScenes(true);
    holder.addComponent<SceneBootstrap>().scene = scene;
}

void SceneBootstrap::onStart() {
    startRoutine(SignInThenLoad());
}

// Only requests the quit and returns, so the routine must end itself with co_return after each
// call.
void SceneBootstrap::fail(const std::string& why) {
    log().error("client", "cannot start in {}: {}", scene, why);
    world().app().requestQuit();
}

engine::Routine SceneBootstrap::SignInThenLoad() {
    auto& services = world().system<AccountServices>();
    auto signIn = services.signIn;
    auto backend = services.backend;
    if (!signIn || !backend) {
        fail("no sign-in or backend");
        co_return;
    }
    if (!signIn->isActivated()) signIn->activate();
    // A false result means that the sign-in could not even begin; its outcome is awaited below.
    if (!signIn->isAuthenticated() && !signIn->authenticate()) {
        fail("the game-services sign-in could not start");
        co_return;
    }
    // Wall time keeps the limit independent of the game clock: begun at 10, the wait gives up
    // after 40.
    const double deadline = clock().wallTime() + kSignInTimeout;
    co_await engine::until(
        [&] { return signIn->isAuthenticated() || signIn->hasFailed() || clock().wallTime() > deadline; });
    // The wait also ends on failure or at the deadline, so success has to be tested again.
    if (!signIn->isAuthenticated()) {
        fail("the game-services sign-in failed");
        co_return;
    }
    // Awaited values are named first: a routine stopped while it waits must not destroy a
    // temporary twice (see engine/routine.h).
    auto proofPending = signIn->freshProof();
    auto proof = co_await proofPending;
    if (!proof.ok) {
        fail("no proof of sign-in: " + proof.error);
        co_return;
    }
    Json args = Json::object();
    args["id"] = signIn->localUserId();
    args["nickname"] = signIn->localUserName();
    args["gameVer"] = world().app().version;
    auto registering = backend->call("LoginFacet", "Register", std::move(args), std::move(proof.proof));
    auto answer = co_await registering;
    // Stays empty both when the call fails and when its result cannot be read; the message below
    // tells the two apart.
    std::optional<GameInfo> info;
    if (answer.ok) info = gameInfoFromJson(answer.result);
    if (!info) {
        fail("Register failed: " + (answer.ok ? std::string("unreadable answer") : describeFailure(answer)));
        co_return;
    }
    // Tested before the profile, so that a version mismatch is reported as such even if the answer
    // carries no profile.
    if (info->loginResponse == RegisterResponse::WrongVersion) {
        fail("the backend wants another game version than " + world().app().version);
        co_return;
    }
    if (!info->playerInfo) {
        fail("Register answered no profile");
        co_return;
    }
    // Ok marks a profile just created; other answers that reach this point count as a known
    // player, and only then is unsent saved progress resumed.
    bool isNew = info->loginResponse == RegisterResponse::Ok;
    if (auto* player = PlayerContainer::Shared(world())) player->playerProfile = std::move(*info->playerInfo);
    if (auto* save = PlayerSave::Shared(world()); save && !isNew) save->ResumeUnsent();
    // Done before the load, so the scene starts with its preferences filled in.
    PrefKeys::fillInEmpty(world().prefs(), world().app().deviceLanguage);
    // The profile was moved out of the answer above, so the nickname is read from the container.
    auto* player = PlayerContainer::Shared(world());
    log().info("client", "{} as {}; loading {}", isNew ? "Registered" : "Logged in",
               player ? player->playerProfile.nickname : std::string("?"), scene);
    world().scenes().load(scene);
    // The holder is kept across scenes and would otherwise stay in the world after its work is
    // done.
    world().destroy(gameObject());
}

}  // namespace dv::game
