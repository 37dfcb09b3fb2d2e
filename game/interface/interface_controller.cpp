/*
 * Drives the race HUD from two sides: a physics step that copies runner and boss state into the
 * widgets, and events that rebuild the list of ultimate targets. The position in enemyList ties
 * things together, since plate k shows entry k and a click on plate k aims at entry k.
 * RegisterEnemyPlayer therefore rebuilds the list and refreshes the plates in one go. Button
 * presses end in calls on the local runner, so RegisterLocalPlayer has to come before skills,
 * cooldowns or captions can work.
 */
#include "game/interface/interface_controller.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/world.h"
#include "game/containers/tutorial_container.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/networking/match_room.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_controller.h"

namespace {
using dv::engine::SceneObject;

// Choosing a target closes the menu over 0.4 s, twice as long as toggling it with the ultimate
// button.
constexpr float kMenuFade = 0.2f;
constexpr float kMenuCloseAfterUse = 0.4f;
constexpr float kPromptFade = 0.1f;

// The views point at string literals, which live as long as the program, so no copies are needed.
struct Captions {
    std::string_view code, bossHealth, ultimate, defence;
};
// The code must equal the runner's playerLanguage exactly. A further language needs just one more
// row, since InitializeLocalization walks the whole table.
constexpr Captions kCaptions[] = {
    {"TR", "Düşman Canı", "Karakter Yeteneği", "Defans"},
    {"ENG", "Boss Health", "Ultimate Skill", "Defence"},
    {"GER", "Gesundheit des Chefs", "Ultimative Fähigkeit", "Verteidigung"},
    {"FR", "Santé du patron", "Compétence ultime", "La défense"},
    {"ITA", "La salute del capo", "Abilità suprema", "Difesa"},
    {"SPA", "Salud del jefe", "Habilidad Suprema", "Defensa"},
    {"PT", "Saúde do chefe", "Habilidade Final", "Defesa"},
};

// An empty value is written as it is and clears the label, which is how a finished countdown
// disappears. setSprite differs in this.
void setText(dv::engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}
// An empty key means that no icon was found; the image then keeps the sprite it has.
void setSprite(dv::engine::Image* image, const std::string& sprite) {
    if (image && !sprite.empty()) image->sprite = sprite;
}

std::string characterIcon(dv::engine::World& world, std::string_view key) {
    auto* ui = GameplayInterfaceContainer::Shared(world);
    return ui ? ui->characterIcon(key) : std::string();
}

// A cooldown in whole seconds, rounded ("F0"); empty once it has run out.
std::string countdownText(float seconds) {
    // Rounding is to the nearest second: 2.5 shows "3" and 0.4 shows "0". A "0" on the button thus
    // means that the cooldown is still running, for less than half a second.
    if (seconds <= 0) return {};
    return std::to_string(static_cast<long>(std::lround(seconds)));
}
}  // namespace

InterfaceController* InterfaceController::Shared(dv::engine::World& world) {
    return world.shared<InterfaceController>().get();
}

void InterfaceController::onCreate() {
    world().shared<InterfaceController>() = this;
    publish();
    receive<"RemoveEnemy", &InterfaceController::RemoveEnemy>();
    receive<"AssignBoss", &InterfaceController::AssignBoss>();
    receive<"AssignTrackerSprite", &InterfaceController::AssignTrackerSprite>();
}

void InterfaceController::connectButtons() {
    // The handlers hold a Ref instead of a bare this, so a click that arrives after the HUD is
    // gone finds null and does nothing.
    dv::engine::Ref<InterfaceController> self(this);
    auto on = [&self](dv::engine::Button* button, auto action) {
        // Handlers are added and none is removed here, so connecting twice would make one click
        // run its action twice.
        if (button) button->onClick.add([self, action] {
            if (auto* hud = self.get()) action(*hud);
        });
    };
    on(ultimateButton.get(), [](InterfaceController& h) { h.ActivateTargetMenu(); });
    on(commonSkillButton.get(), [](InterfaceController& h) { h.StartCommonSkill(); });
    on(defenceSkillButton.get(), [](InterfaceController& h) { h.StartDefenceSkill(); });
    // k is captured by value and later serves as the index into enemyList, so the order of
    // enemyNameplate must match the order of the target list.
    for (int k = 0; k < 3; ++k) {
        auto* plate = enemyNameplate[static_cast<std::size_t>(k)].get();
        on(plate ? plate->getComponent<dv::engine::Button>() : nullptr,
           [k](InterfaceController& h) { h.StartSpecialSkill(k); });
    }
}

void InterfaceController::onPhysicsStep() {
    // The slider gets the runner's raw z position, without scaling, so its range has to be set in
    // the track's own units. The variant without notification keeps this per-step update from
    // firing the slider's change event.
    for (std::size_t k = 0; k < 3; ++k)
        if (auto* runner = playerList[k].get())
            if (auto* slider = tracker[k].get()) slider->setValueWithoutNotify(runner->transform.position().z);
    if (auto* local = localPlayer.get()) {
        // Uses the same limit as countdownText, so the number vanishes in the same step in which
        // the button starts to move and glow.
        bool ready = local->specialTimer <= 0;
        setText(specialCountdown.get(), countdownText(local->specialTimer));
        if (auto* animator = ultimateAnimator.get()) animator->setBool("isMoving", ready);
        if (auto* glow = ultimateParticle.get()) {
            if (ready) glow->play();
            else glow->stop();
        }
        setText(defenceCountdown.get(), countdownText(local->defenceTimer));
    }
    if (auto* boss = bossManager.get()) {
        if (boss->bossHealth > 0) {
            // A maximum of zero would make the division meaningless, so the meter is shown empty
            // instead.
            if (auto* meter = bossHealthMeter.get())
                meter->setFillAmount(boss->maxBossHealth > 0 ? boss->bossHealth / boss->maxBossHealth : 0);
        } else if (auto* panel = bossUIMaster.get()) {
            panel->setActive(false);
        }
    }
}

void InterfaceController::InitializeLocalization() {
    auto* local = localPlayer.get();
    // Without a local runner the code is empty and matches no row; as with an unlisted language,
    // the captions then keep their present text. Call this after RegisterLocalPlayer.
    std::string_view code = local ? std::string_view(local->playerLanguage) : std::string_view();
    for (const auto& c : kCaptions) {
        if (c.code != code) continue;
        setText(bossHealthDescription.get(), std::string(c.bossHealth));
        setText(ultimateDescription.get(), std::string(c.ultimate));
        setText(defenceDescription.get(), std::string(c.defence));
    }
}

void InterfaceController::RegisterLocalPlayer(Player_Controller& localP) {
    localPlayer = &localP;
    if (auto* ui = GameplayInterfaceContainer::Shared(world()))
        setSprite(ultimateSkillSprite.get(), ui->ultimateIcon(localP.character_name));
}

void InterfaceController::RegisterEnemyPlayer() {
    // The list is rebuilt from scratch rather than edited, so runners who left drop out and nobody
    // is listed twice. Runners come first and a living boss last: with two runners and a boss, the
    // boss is entry 2 and appears on the third plate.
    enemyList.clear();
    for (auto* o : world().findAllWithTag("Player")) enemyList.emplace_back(o);
    if (auto* boss = bossManager.get(); boss && boss->bossHealth > 0)
        if (auto* target = world().findWithTag("BossTarget")) enemyList.emplace_back(target);
    // Must follow each rebuild, otherwise a plate would show one target while a click on it hits
    // another.
    UpdateTargetPlates();
}

// A rival left: the target list is rebuilt from the runners still in the race.
void InterfaceController::RemoveEnemy() {
    ++removeEnemyCalls_;
    RegisterEnemyPlayer();
}

void InterfaceController::AssignBoss() {
    // If no "DarkMage" is found, the previous bossManager stays in place.
    if (auto* mage = world().find("DarkMage")) bossManager = mage->getComponent<dv::game::BossTarget>();
    if (auto* panel = bossUIMaster.get()) panel->setActive(true);
    RegisterEnemyPlayer();
    // SpawnBoss switches the boss on in this same tick; its health comes with its start, so
    // until then it is not yet a target: the list is built again once it has started.
    if (auto* boss = bossManager.get(); boss && !boss->started()) startRoutine(ListBossOnceStarted());
}

dv::engine::Routine InterfaceController::ListBossOnceStarted() {
    // Also true once the boss is gone, so the routine cannot wait forever for a start that will
    // not come. The rebuild after it then simply lists no boss.
    auto started = [this] {
        auto* boss = bossManager.get();
        return !boss || boss->started();
    };
    co_await dv::engine::until(started);
    RegisterEnemyPlayer();
}

void InterfaceController::AssignTrackerSprite(int playerNumber, std::string character) {
    log().info("hud", "Assign method {}  {}", playerNumber, character);
    // Player numbers count from 1 and the images from 0, so player 3 uses trackImage[2]. Numbers
    // outside 1 to 3 are logged and dropped before they can index the array.
    if (playerNumber < 1 || playerNumber > 3) return;
    auto* image = trackImage[static_cast<std::size_t>(playerNumber - 1)].get();
    if (!image) return;
    // The marker is the image's parent object. It is switched on even if the character has no
    // icon, in which case the image keeps its old sprite.
    if (auto* marker = image->gameObject().parent()) marker->setActive(true);
    setSprite(image, characterIcon(world(), character));
}

void InterfaceController::UpdateTargetPlates() {
    for (std::size_t k = 0; k < 3; ++k) {
        auto* plate = enemyNameplate[k].get();
        // With fewer targets than plates the spare ones are hidden: one target leaves plate 0
        // visible and turns off plates 1 and 2.
        if (enemyList.size() <= k) {
            if (plate) plate->setActive(false);
            continue;
        }
        auto* entry = enemyList[k].get();
        if (!entry) continue;  // destroyed since the rebuild: the plate stays as it was
        if (!plate) continue;
        plate->setActive(true);
        // The boss texts are the default; an entry with a Player_Controller replaces both, so
        // anything else in the list is shown as the boss.
        std::string text = "Boss", key = "boss";
        if (auto* runner = entry->getComponent<Player_Controller>()) {
            text = runner->profileName();
            key = runner->character_name;
        }
        if (auto* label = plate->getComponentInChildren<dv::engine::Text>()) label->text = text;
        setSprite(enemyIcon[k].get(), characterIcon(world(), key));
    }
}

void InterfaceController::UpdateSkillDescription(const std::string& description) {
    setText(skillDescription.get(), description);
}

void InterfaceController::ActivateTargetMenu() {
    // In the tutorial the prompt moves from the ultimate button to the target plates. This happens
    // before the menu is looked at, so a press that closes the menu has the same effect on the
    // prompts.
    if (auto* match = dv::game::MatchRoom::Shared(world()); match && match->isTutorial) {
        if (auto* tutorial = TutorialContainer::Shared(world())) {
            if (auto* tap = tutorial->ultTapObj.get()) tap->fadeTo(0, kPromptFade);
            if (auto* target = tutorial->ultTargetTapObj.get()) target->fadeTo(1, kPromptFade);
        }
    }
    auto* menu = targetMenu.get();
    if (!menu) return;
    // Any visible trace counts as open. A press during the opening fade closes the menu, and one
    // during the closing fade starts closing again instead of reopening it.
    if (menu->alpha() != 0) {
        closeTargetMenu(kMenuFade);
        return;
    }
    menu->gameObject().setActive(true);
    menu->fadeTo(1, kMenuFade);
    menu->setFlags(true);
    // The caption gives way to the open menu; closeTargetMenu brings it back, so closing should go
    // through that method.
    if (auto* caption = ultimateDescription.get()) caption->gameObject().setActive(false);
}

void InterfaceController::closeTargetMenu(float seconds) {
    if (auto* menu = targetMenu.get()) {
        // The menu object stays active and only fades to 0, the value that ActivateTargetMenu
        // reads as closed.
        menu->fadeTo(0, seconds);
        menu->setFlags(false);
    }
    if (auto* caption = ultimateDescription.get()) caption->gameObject().setActive(true);
}

// The plate's entry is the target: a runner by its view id, the boss as 4.
void InterfaceController::StartSpecialSkill(int playerNumber) {
    // The negative test comes first because the cast would turn -1 into a huge number. With two
    // targets listed, plate 2 is out of range and the click is ignored.
    if (playerNumber < 0 || static_cast<std::size_t>(playerNumber) >= enemyList.size()) return;
    auto* entry = enemyList[static_cast<std::size_t>(playerNumber)].get();
    if (!entry) return;
    int targetId = 4;
    if (entry->getComponent<Player_Controller>()) targetId = Player_Controller::viewIdOf(entry);
    if (auto* local = localPlayer.get()) local->StartSpecialSkill(targetId);
    // Closes whatever became of the skill, as the runner's call reports nothing back here.
    closeTargetMenu(kMenuCloseAfterUse);
}

void InterfaceController::StartCommonSkill() {
    // No cooldown is checked on this side; the press is passed straight to the runner.
    if (auto* local = localPlayer.get()) local->StartCommonSkill();
}

void InterfaceController::StartDefenceSkill() {
    if (auto* local = localPlayer.get()) local->DeployShield();
}
