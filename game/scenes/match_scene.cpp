/*
 * Builds a whole match in one pass and connects its parts by pointer: cameras, data containers,
 * lanes, the boss, the results podium, the interface and the match room. The order of the steps
 * matters, because the HUD and results builders look up "Game Master" by name and skip their
 * controller half when it or its component is missing. The interface layouts are turned into
 * objects first and then handed out by name, partly to the controllers and partly to one shared
 * interface container that other code reads. Button handlers hold checked references or look their
 * target up at the click, so a click with no target does nothing. Nothing is started directly
 * here; the StartAnim made at the end receives the room and the first two cameras.
 */
#include "game/scenes/match_scene.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/audio/particle_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/containers/dogtag_container.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/gameplay_text_container.h"
#include "game/containers/voice_over_container.h"
#include "game/enemy/boss_controller.h"
#include "game/enemy/boss_scene.h"
#include "game/interface/end_manager.h"
#include "game/interface/interface_controller.h"
#include "game/interface/intro_controller.h"
#include "game/interface/message_manager.h"
#include "game/interface/placeholder_character_container.h"
#include "game/interface/quality_manager.h"
#include "game/interface/start_anim.h"
#include "game/interface/tutorial_intro_manager.h"
#include "game/manager/rank_manager.h"
#include "game/enemy/boss_sync.h"
#include "game/networking/bot_data_container.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_data.h"
#include "game/player/demo_script_swipe.h"
#include "game/match/network_initiate.h"
#include "game/match/pause_menu.h"
#include "game/match/runner_template.h"
#include "game/scenes/layouts/match_layouts.h"

namespace dv::game {

namespace {
// The tracker's range: the race course from the start to its finish line (data/course/race.json).
constexpr float kCourseLength = 505.0f;
// Scene view ids of the race scene (below 1000: owned by the room's master).
constexpr int kNetworkViewId = 1, kGameMasterViewId = 2, kBossViewId = 3;

// The position is local, so with a parent it is an offset from that parent, and without one it is
// a place in the world.
engine::SceneObject& object(engine::World& world, const char* name, engine::Vec3 position = {},
                            engine::SceneObject* parent = nullptr) {
    auto& o = world.createObject(name, parent);
    o.transform.localPosition = position;
    return o;
}

// A graph with a single layer whose starting state is also its only entry, for objects that need
// an Animator with just one clip. The name is given twice because the layer refers to its starting
// state by name; the two must stay equal.
std::shared_ptr<const engine::AnimatorData> oneStateGraph(const char* state, float seconds) {
    auto data = std::make_shared<engine::AnimatorData>();
    data->layers.push_back({"Base", state, {{state, seconds, false, 0.25f}}});
    return data;
}

// Falls back in place: the minimal set is loaded into the world's own MatchData system, so later
// readers of that system get the same fallback, not just this builder. The caller therefore always
// gets a reference to data that one of the two paths has filled.
const MatchData& matchData(engine::World& world) {
    auto& data = world.system<MatchData>();
    if (!data.loaded()) {
        world.log().error(
            "scene",
            "the match data (data/match.json, data/catalogue.json) is not loaded; using a minimal set");
        data.useMinimal();
    }
    return data;
}

// Copies the match data into the containers, and runs before the HUD, menu and results builders so
// that they find the interface container already there.
void containers(engine::World& world, const MatchData& data) {
    world.createObject("VoiceOverContainer").addComponent<VoiceOverContainer>();
    // The combat messages' texts and the skill names, from data/texts.
    world.createObject("GameplayTextContainer").addComponent<GameplayTextContainer>();
    world.createObject("GameplayInterfaceContainer").addComponent<GameplayInterfaceContainer>();
    auto& bots = world.createObject("BotDataContainer").addComponent<BotDataContainer>();
    bots.characterName = data.botCharacters;
    bots.botUsername = data.botUsername;
    auto& models =
        world.createObject("PlaceholderCharacterContainer").addComponent<PlaceholderCharacterContainer>();
    // A character whose key has no list in the container is skipped without a message. For the
    // others the whole skin list is replaced, not appended to, so if two characters resolve to the
    // same list the later one wins.
    for (const auto& c : data.characters)
        if (auto* list = models.listFor(c.key)) *list = c.skins;
    auto& tags = world.createObject("DogtagContainer").addComponent<DogtagContainer>();
    // The list stores what pictureOf makes of each name, in the same order as the data, so an
    // index into data.dogtags is also an index into dogtagList.
    for (const auto& name : data.dogtags) tags.dogtagList.push_back(DogtagContainer::pictureOf(name));
}

// The results' podium on the road past the finish line: place 1 in the middle and highest, 2 on
// the left, 3 on the right, each spot the top of its block (render/ draws the blocks under
// them); the final camera stands in front of it, looking a little down at the three finishers.
void podium(engine::World& world, EndManager& end, float finishZ) {
    // With finishZ at 505 the spots stand at z 530: place 1 at x 2.75 and height 0.9, place 2 at x
    // 0.30 and height 0.6, place 3 at x 5.20 and height 0.3. The camera is 6.5 units nearer the
    // finish line, at z 523.5, on the same centre x as place 1.
    constexpr float kCentreX = 2.75f, kBeyondFinish = 25.0f, kSpacing = 2.45f;
    constexpr float kOffsetX[] = {0, -kSpacing, kSpacing}, kHeight[] = {0.9f, 0.6f, 0.3f};
    const float z = finishZ + kBeyondFinish;
    // Index k holds place k + 1, in the same order as the offset and height tables above;
    // reordering one of the three mixes up the places.
    for (std::size_t k = 0; k < 3; ++k)
        end.placeholderTransform[k] =
            &object(world, ("PodiumSpot" + std::to_string(k + 1)).c_str(), {kCentreX + kOffsetX[k], kHeight[k], z});
    auto& camera = object(world, "FinalCamera", {kCentreX, 2.2f, z - 6.5f});
    camera.transform.setRotation(engine::Quat::euler(8.75f, 0, 0));
    camera.setActive(false);
    end.finalCamera = &camera;
}

// The boss is two objects, each with its own Animator: the root, and the mage that sits at the
// root's origin and so moves with it. Animation of the one adds to that of the other, which is why
// the position belongs on the root and the mage's offset is zero.
engine::SceneObject& boss(engine::World& world) {
    auto& root = object(world, "DarkMageRoot", {2.75f, 3.0f, 20.0f});
    root.addComponent<engine::Animator>(bossRootAnimatorData());
    auto& mage = object(world, "DarkMage", {}, &root);
    mage.setTag("Boss");
    // Still off when returned. The caller gives the room this object, not the root, so the root
    // stays active while the boss itself is hidden.
    mage.setActive(false);
    // The view ids are fixed constants, so each client that builds this scene gives the same
    // object the same number. A new view in this scene needs a number of its own.
    mage.addComponent<GameNetworkView>(ViewKind::Boss, kBossViewId);
    mage.addComponent<engine::Animator>(bossAnimatorData());
    mage.addComponent<BossController>();
    mage.addComponent<BossSync>();
    // A child 1.5 units above the mage's origin, so it follows the mage's movement and is hidden
    // along with it.
    object(world, "BossTarget", {0, 1.5f, 0}, &mage).setTag("BossTarget");
    return mage;
}
}  // namespace

// The scene's interface container: made once, filled by the HUD and the scene's builders.
static GameplayInterfaceContainer& interfaceContainer(engine::World& world) {
    // The containers step has normally made it by now. The fallback below serves buildHud when it
    // is called on its own, since that function is also open to other files.
    if (auto* ui = GameplayInterfaceContainer::Shared(world)) return *ui;
    return world.createObject("GameplayInterfaceContainer").addComponent<GameplayInterfaceContainer>();
}

// Works in two halves. The first fills the shared container and needs nothing else in the world;
// the second fills the InterfaceController and the message banners and needs "Game Master" to
// carry that controller already.
engine::SceneObject& buildHud(engine::World& world, float courseLength) {
    auto ui = layout::buildLayout(world, layout::hudLayout(), "Match", layout::LabelLanguage::Preference);
    // These helpers capture the local layout map by reference, so they may be used only inside
    // this function and must not be captured by a click handler, which outlives it.
    auto text = [&ui](std::string_view name) { return ui[name].getComponent<engine::Text>(); };
    auto button = [&ui](std::string_view name) { return ui[name].getComponent<engine::Button>(); };
    auto image = [&ui](std::string_view name) { return ui[name].getComponent<engine::Image>(); };
    auto& shared = interfaceContainer(world);
    shared.gameplayCanvas = &ui["gameplayCanvas"];
    shared.ultimateEffect = &ui["UltimateButtonEffect"];
    shared.CommonSkillUI1 = image("CommonSkillUI1");
    shared.CommonSkillUI2 = image("CommonSkillUI2");
    // The first common skill's picture and its button are two components of the same object;
    // CommonSkillUI2 is taken only as a picture.
    shared.commonSkillButton = button("CommonSkillUI1");
    shared.ultimateSkillButton = button("UltimateButton");
    shared.defenceSkillButton = button("DefenceButton");

    auto* gm = world.find("Game Master");
    auto* hud = gm ? gm->getComponent<InterfaceController>() : nullptr;
    // Without the controller the HUD's objects still exist and the caller still gets the root, but
    // the pause click, the trackers, the glow and the message banners are left out.
    if (!hud) return ui["gameplayCanvas"];
    hud->targetMenu = ui["TargetMenu"].getComponent<engine::FadeGroup>();
    hud->specialCountdown = text("SpecialCountdown");
    hud->defenceCountdown = text("DefenceCountdown");
    hud->ultimateDescription = text("UltimateDescription");
    hud->skillDescription = text("SkillDescription");
    hud->defenceDescription = text("DefenceDescription");
    hud->bossHealthDescription = text("BossHealthDescription");
    hud->bossUIMaster = &ui["BossUIMaster"];
    hud->bossHealthMeter = image("BossHealthMeter");
    hud->ultimateSkillSprite = image("UltimateSkillSprite");
    auto& glow = ui["UltimateButtonEffect"].addComponent<engine::ParticleEffect>();
    glow.loop = true;
    hud->ultimateParticle = &glow;
    hud->ultimateAnimator = &ui["UltimateButton"].addComponent<engine::Animator>(oneStateGraph("UltimateIdle", 1.0f));
    // Taken from the shared container instead of being looked up again, so the controller and the
    // container refer to the same three buttons.
    hud->ultimateButton = shared.ultimateSkillButton;
    hud->commonSkillButton = shared.commonSkillButton;
    hud->defenceSkillButton = shared.defenceSkillButton;
    // Array slots count from 0 and layout names from 1: k = 0 takes TargetButton1, TargetIcon1,
    // Tracker1 and TrackImage1. One slot has to describe the same opponent in all four arrays.
    for (std::size_t k = 0; k < 3; ++k) {
        auto n = std::to_string(k + 1);
        hud->enemyNameplate[k] = &ui["TargetButton" + n];
        hud->enemyIcon[k] = image("TargetIcon" + n);
        // The slider's range is in course units, so a runner's distance can be used as its value
        // directly: on a course of 505, a value of 252.5 is halfway.
        hud->tracker[k] = &ui["Tracker" + n].addComponent<engine::Slider>(0.0f, courseLength);
        hud->trackImage[k] = image("TrackImage" + n);
    }
    // Comes after the buttons and target rows above are assigned; called earlier, the controller
    // would still have those fields unset.
    hud->connectButtons();
    // The menu is looked up at the click, not now, because buildMatchScene makes the pause menu
    // only after the HUD.
    button("PauseButton")->onClick.add([&world] {
        if (auto* menu = PauseMenu::Shared(world)) menu->ButtonPressed("settings");
    });

    // gm cannot be null here, since a controller was found on it. Each call adds another
    // MessageManager, so the HUD should be built once per scene.
    gm->addComponent<MessageManager>();
    // Gives each banner its own two-state graph. Code that plays a banner has to use exactly the
    // state names passed in here.
    auto banner = [&ui](std::string_view name, const char* open, const char* close) {
        auto data = std::make_shared<engine::AnimatorData>();
        // Closed until a message opens it.
        data->layers.push_back({"Base", close, {{close, 0.3f, false, 0.25f}, {open, 0.3f, false, 0.25f}}});
        return &ui[name].addComponent<engine::Animator>(std::move(data));
    };
    shared.actionAnimator = banner("ActionBanner", "message_action_open", "message_action_close");
    shared.skillAnimator = banner("SkillBanner", "message_skill_open", "message_skill_close");
    shared.actionText = text("ActionText");
    shared.actionPlayerText = text("ActionPlayerText");
    shared.skillText = text("SkillText");
    shared.skillAltText = text("SkillAltText");
    shared.actionCharacterImage = image("ActionCharacterImage");
    shared.actionSkillImage = image("ActionSkillImage");
    shared.skillIconImage = image("SkillIconImage");
    return ui["gameplayCanvas"];
}

// The results screen's parts, handed to the scene's interface container, and its buttons to the
// EndManager on "Game Master".
static void resultsScreen(engine::World& world, const layout::Built& ui) {
    auto& shared = interfaceContainer(world);
    shared.finishCanvas = &ui["finishCanvas"];
    shared.earnedCoin = ui["earnedCoin"].getComponent<engine::Text>();
    shared.earnedExperience = ui["earnedExperience"].getComponent<engine::Text>();
    shared.newRankPopUp = ui["newRankPopUp"].getComponent<engine::Text>();
    shared.newRank = ui["newRank"].getComponent<engine::Text>();
    for (std::size_t k = 0; k < 3; ++k) {
        auto n = std::to_string(k + 1);
        shared.playerNameplate[k] = ui["PlayerNameplate" + n].getComponent<engine::Text>();
        shared.playerDogtag[k] = ui["PlayerDogtag" + n].getComponent<engine::Image>();
    }
    shared.levelUpPopUpFade = ui["LevelUpPopUp"].getComponent<engine::FadeGroup>();
    auto* gm = world.find("Game Master");
    auto* end = gm ? gm->getComponent<EndManager>() : nullptr;
    // Without an EndManager the container's fields are filled, but no RankManager is made and the
    // three buttons below stay unconnected.
    if (!end) return;
    end->waitingTimer = ui["WaitingTimer"].getComponent<engine::Text>();
    end->waitingPlayerText = &ui["WaitingPlayerText"];
    auto& rank = world.createObject("RankManager").addComponent<RankManager>();
    // The RankManager and the shared container point at the same pop-up and rank text, so both act
    // on one object.
    rank.levelUpPopUp = shared.levelUpPopUpFade.get();
    rank.levelUpRankText = shared.newRank;
    rank.rankProgressImage = ui["ResultRankProgress"].getComponent<engine::Image>();
    rank.rankText = ui["ResultRank"].getComponent<engine::Text>();
    engine::Ref<EndManager> ref(end);
    // The inner handler copies only the reference and the action. It must not use ui, because the
    // caller passes a temporary layout that is gone once this function returns, long before a
    // click.
    auto on = [&ui, ref](std::string_view button, auto action) {
        ui[button].getComponent<engine::Button>()->onClick.add([ref, action] {
            if (auto* e = ref.get()) {
                e->PlayTickSound();
                action(*e);
            }
        });
    };
    on("MenuButton", [](EndManager& e) { e.StartCoro("Menu"); });
    on("SearchAgainButton", [](EndManager& e) { e.StartCoro("SampleScene1"); });
    on("LevelUpCloseButton", [](EndManager& e) { e.CloseLevelUpPopUp(); });
}

// The pause menu's panels, handed to the scene's interface container, with the PauseMenu and the
// QualityManager (whose frame rate and level the settings panel shows) on "PauseMenu".
static void pauseMenu(engine::World& world) {
    auto ui = layout::buildLayout(world, layout::pauseMenuLayout(), "Settings", layout::LabelLanguage::Preference);
    auto& shared = interfaceContainer(world);
    shared.settingsFade = ui["SettingsPanel"].getComponent<engine::FadeGroup>();
    shared.quitWindowFade = ui["QuitWindow"].getComponent<engine::FadeGroup>();
    shared.musicOn = &ui["musicOn"];
    shared.musicOff = &ui["musicOff"];
    shared.soundOn = &ui["soundOn"];
    shared.soundOff = &ui["soundOff"];
    shared.vibrationOn = &ui["vibrationOn"];
    shared.vibrationOff = &ui["vibrationOff"];
    auto& holder = world.createObject("PauseMenu");
    auto& menu = holder.addComponent<PauseMenu>();
    auto& quality = holder.addComponent<QualityManager>();
    quality.txtFps = ui["FpsText"].getComponent<engine::Text>();
    quality.qualityLevel = ui["QualityLevelText"].getComponent<engine::Text>();
    engine::Ref<PauseMenu> ref(&menu);
    // Some ids are shared: LeaveButton and QuitCancelButton both send "quit", and BackButton sends
    // the same "settings" as the HUD's PauseButton. ButtonPressed cannot tell which button was
    // used, so the outcome has to depend on the menu's own state.
    const std::pair<const char*, const char*> buttons[] = {
        {"MusicButton", "music"}, {"SoundButton", "sound"},       {"VibrationButton", "vibration"},
        {"LeaveButton", "quit"},  {"BackButton", "settings"},     {"QuitConfirmButton", "leave"},
        {"QuitCancelButton", "quit"},
    };
    // Each handler owns its id as a string, made in the capture list because a structured binding
    // cannot be captured by plain name before C++20.
    for (auto [name, id] : buttons)
        ui[name].getComponent<engine::Button>()->onClick.add([ref, id = std::string(id)] {
            if (auto* m = ref.get()) m->ButtonPressed(id);
        });
}

void buildMatchScene(engine::World& world, const MatchSceneSettings& settings) {
    const MatchData& data = matchData(world);
    // Done before the room is made, whose playerPrefab refers to this template by name.
    registerRunnerTemplate(world, data);
    auto& music = world.system<engine::MusicManager>();
    // The manager belongs to the world, so the check keeps a second build in the same world from
    // adding a track twice.
    for (const char* item : {"Map1Normal", "Map1Boss", "Ending"})
        if (!music.hasItem(item)) music.addItem(item);

    // Of the cameras made here, this is the only one left switched on and the only one tagged
    // MainCamera; the inspector, intro, disconnect and final cameras all start off.
    auto& startCamera = object(world, "StartCamera", {2.75f, 6.0f, -20.0f});
    startCamera.setTag("MainCamera");
    auto& inspector = object(world, "InspectorCamera", {2.75f, 4.0f, -14.0f});
    inspector.setActive(false);
    // The intro's camera looks a little down at the contestants, standing in their lanes above
    // the intro's captions.
    auto& introCamera = object(world, "IntroCamera", {2.75f, 1.2f, -3.2f});
    introCamera.transform.setRotation(engine::Quat::euler(10.1f, 0, 0));
    introCamera.setActive(false);
    auto& disconnectCamera = object(world, "DisconnectCamera", {2.75f, 4.0f, -14.0f});
    disconnectCamera.setActive(false);

    containers(world, data);
    // The lanes take their x from the same table as the spawn point and the intro spots, so a
    // change to kStartX moves all of them together.
    for (int i = 0; i < 3; ++i)
        object(world, ("Lane " + std::to_string(i + 1)).c_str(), {NetworkInitiate::kStartX[i], 0, 0});

    // The name is a key: buildHud and resultsScreen find this object by it. It needs its
    // InterfaceController before the first of them runs and its EndManager before the second.
    auto& gameMaster = world.createObject("Game Master");
    gameMaster.addComponent<GameNetworkView>(ViewKind::GameMaster, kGameMasterViewId);
    gameMaster.addComponent<InterfaceController>();
    podium(world, gameMaster.addComponent<EndManager>(), kCourseLength);

    engine::SceneObject& mage = boss(world);

    auto ui =
        layout::buildLayout(world, layout::matchSceneLayout(), "Match", layout::LabelLanguage::Preference);
    // The intro's captions show while its camera does.
    ui["IntroPanel"].setParent(&introCamera, false);
    // The HUD comes from a layout of its own, so its root is hung under the main canvas here and
    // then follows that canvas when it is shown or hidden.
    buildHud(world, kCourseLength).setParent(&ui["MainCanvas"], false);
    pauseMenu(world);

    // The match room; its own transform is the spawn point, at place 1's start.
    auto& network = object(world, "Network",
                           {NetworkInitiate::kStartX[0], NetworkInitiate::kStartY, NetworkInitiate::kStartZ});
    network.addComponent<GameNetworkView>(ViewKind::Network, kNetworkViewId);
    auto& match = network.addComponent<NetworkInitiate>(settings.tutorial);
    auto& intro = network.addComponent<IntroController>();

    // A full runner built from the same data as the template, on an object switched off
    // beforehand. The room gets a direct pointer to it, whereas the player's template is given by
    // name.
    auto& skinRef = world.createObject("BotSkinRef");
    skinRef.setActive(false);
    buildRunner(skinRef, RunnerLayout::from(data));

    match.playerPrefab = kRunnerTemplate;
    match.autoSpawnPlayer = false;  // the start sequence spawns the runner
    match.spawnBotCountdown = settings.spawnBotCountdown;
    match.botSkinRef = &skinRef;
    match.mainCanvas = &ui["MainCanvas"];
    match.debugButton = &ui["DebugButton"];
    match.cameraFade = ui["CameraFade"].getComponent<engine::FadeGroup>();
    resultsScreen(world, layout::buildLayout(world, layout::resultsLayout(), "Results", layout::LabelLanguage::Preference));
    match.blackFade = ui["BlackFade"].getComponent<engine::FadeGroup>();
    auto& shared = interfaceContainer(world);
    // The room and the shared container hold the same black fade, disconnect overlay and
    // disconnect camera. A fade started through one is visible to the other, so keep the two sets
    // of assignments in step.
    shared.blackFade = match.blackFade;
    shared.loadingFade = ui["GameplayLoadingFade"].getComponent<engine::FadeGroup>();
    shared.disconnectFade = ui["DisconnectOverlay"].getComponent<engine::FadeGroup>();
    shared.disconnectCamera = &disconnectCamera;
    auto& countdown = ui["Countdown"];
    // The pulse and the number are on one object: the Animator is added here, while the Text comes
    // from the layout.
    countdown.addComponent<engine::Animator>(oneStateGraph("Countdown_Pulse", 0.6f));
    match.countdown = countdown.getComponent<engine::Text>();
    match.roomStatus = ui["RoomStatus"].getComponent<engine::Text>();
    match.playerCount = ui["PlayerCount"].getComponent<engine::Text>();
    match.Boss = &mage;
    match.disconnectCamera = &disconnectCamera;
    match.disconnectOverlay = ui["DisconnectOverlay"].getComponent<engine::FadeGroup>();
    match.disconnectReason = ui["DisconnectBody"].getComponent<engine::Text>();
    // The disconnect screen's way back is the pause menu's leave.
    ui["DisconnectReturnButton"].getComponent<engine::Button>()->onClick.add([&world] {
        if (auto* menu = PauseMenu::Shared(world)) menu->ButtonPressed("leave");
    });
    // Only the visibility depends on the setting. The click is connected below in either case, so
    // the button works if the room, which also holds it, switches it on later.
    ui["DebugButton"].setActive(settings.showStartNow);
    engine::Ref<NetworkInitiate> room(&match);
    ui["DebugButton"].getComponent<engine::Button>()->onClick.add([room] {
        if (auto* m = room.get()) m->DebugButton();
    });

    // Three display spots in front of the intro camera, places 1 to 3 from left to right, each
    // in its starting lane.
    for (int i = 0; i < 3; ++i) {
        // The intro camera is at z -3.2, so these spots are 4.2 units in front of it. Slot i
        // gathers the spot, name, rank, wins and dogtag of one contestant, with layout names
        // counted from 1.
        auto& spot =
            object(world, ("IntroSpot" + std::to_string(i + 1)).c_str(), {NetworkInitiate::kStartX[i], 0, 1.0f});
        intro.placeholderTransform[i] = &spot;
        auto n = std::to_string(i + 1);
        intro.playerName[i] = ui["IntroName" + n].getComponent<engine::Text>();
        intro.rankNumber[i] = ui["IntroRank" + n].getComponent<engine::Text>();
        intro.matchNumber[i] = ui["IntroWins" + n].getComponent<engine::Text>();
        intro.dogtagImage[i] = ui["IntroDogtag" + n].getComponent<engine::Image>();
    }
    // As a child of the intro camera it shares that camera's active state, just as the captions
    // do.
    auto& ambience = object(world, "IntroAmbience", {}, &introCamera);
    auto& source = ambience.addComponent<engine::AudioSource>("IntroWhoosh");
    intro.soundAudioSources.emplace_back(&source);
    intro.introCamera = &introCamera;
    // A separate object from the boss that fights. It is on the camera's centre line at z 4, three
    // units behind the contestants' spots, and starts hidden.
    auto& bossDisplay = object(world, "IntroBoss", {2.75f, 1.5f, 4.0f});
    bossDisplay.setActive(false);
    intro.bossObject = &bossDisplay;

    // The tutorial flag acts in two places, here and in the constructor of the room.
    if (settings.tutorial) world.createObject("TutorialIntroManager").addComponent<TutorialIntroManager>();

    // Made last, when the room and both cameras it is handed already exist and the room's fields
    // are filled.
    auto& opener = world.createObject("StartAnim").addComponent<StartAnim>();
    opener.StartCamera = &startCamera;
    opener.InspectorCamera = &inspector;
    opener.networking = &match;
}

// Not called by buildMatchScene: the scene's own builder calls it, so that it can put the track in
// between.
void addSwipeInput(engine::World& world) {
    world.createObject("SwipeInput").addComponent<DemoScriptSwipe>();
}

}  // namespace dv::game
