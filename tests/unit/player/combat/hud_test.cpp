// The race HUD as the local player sees and uses it: the ultimate's target plates, the cooldown
// numbers and the ready glow, the target menu, and the buttons that fire the skills.
#include "game/interface/interface_controller.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/animation/animator.h"
#include "engine/audio/particle_effect.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/gameplay_text_container.h"
#include "game/enemy/boss_controller.h"
#include "game/interface/message_manager.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Both helpers dereference the shared object without a check, so they need a client whose world
// already has its HUD.
InterfaceController& hudOf(RaceClient& c) { return *InterfaceController::Shared(*c.world); }
GameplayInterfaceContainer& uiOf(RaceClient& c) { return *GameplayInterfaceContainer::Shared(*c.world); }

// What plate k shows: its text, or "-" when hidden.
std::string plate(InterfaceController& hud, std::size_t k) {
    auto* p = hud.enemyNameplate[k].get();
    // An unassigned plate and an inactive one both count as hidden.
    if (!p || !p->activeSelf()) return "-";
    return p->getComponentInChildren<engine::Text>()->text;
}
std::vector<std::string> plates(InterfaceController& hud) { return {plate(hud, 0), plate(hud, 1), plate(hud, 2)}; }
}  // namespace

// The local player, Ada, never appears in her own list. The boss takes the first plate after the
// rivals: the third with three runners, the second with two.
TEST(Hud, TargetPlatesListTheRivalsThenTheLivingBoss) {
    struct Case {
        std::vector<std::string> characters;
        bool boss;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"eva", "taiga", "mary"}, true, {"Bea", "Cem", "Boss"}},
        {{"eva", "taiga", "mary"}, false, {"Bea", "Cem", "-"}},
        {{"eva", "taiga"}, false, {"Bea", "-", "-"}},
        {{"eva", "taiga"}, true, {"Bea", "Boss", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.characters) + (c.boss ? " with the boss" : ""));
        Combat game(c.characters);
        auto& hud = hudOf(game.client(0));
        // The boss has to be present before the HUD is told to assign it.
        if (c.boss) {
            game.bossOn();
            hud.AssignBoss();
        }
        EXPECT_EQ(plates(hud), c.shown);
        auto& ui = uiOf(game.client(0));
        EXPECT_EQ(hud.enemyIcon[0]->sprite, ui.characterIcon("yakuza")) << "taiga runs as yakuza";
        // One plate per rival comes first, so the boss's index is the number of runners minus one:
        // 2 for three runners, 1 for two.
        if (c.boss) EXPECT_EQ(hud.enemyIcon[c.characters.size() - 1]->sprite, ui.characterIcon("boss"));
    }
}

TEST(Hud, TheDeadBossLeavesTheMeterAndThenThePlates) {
    Combat game({"eva", "igor", "mary"});
    game.bossOn();
    game.run(0.1);  // the boss enters with its full health
    auto& hud = hudOf(game.client(0));
    hud.AssignBoss();
    ASSERT_TRUE(hud.bossUIMaster->activeSelf());
    auto& boss = *game.client(0).find("DarkMage").getComponent<BossController>();
    // Only client 0's copy of the boss is changed, which is enough because the HUD under test
    // reads that copy. A quarter of the maximum fills the meter to 0.25.
    boss.bossHealth = boss.maxBossHealth / 4;
    game.run(0.1);
    EXPECT_FLOAT_EQ(hud.bossHealthMeter->fillAmount(), 0.25f);
    boss.bossHealth = 0;
    game.run(0.1);
    // The meter follows the health as the race runs, but the plates are a list built on request,
    // so the dead boss keeps its plate until RegisterEnemyPlayer builds it again.
    EXPECT_FALSE(hud.bossUIMaster->activeSelf());
    EXPECT_EQ(plate(hud, 2), "Boss") << "until the next rebuild";
    hud.RegisterEnemyPlayer();
    EXPECT_EQ(plates(hud), (std::vector<std::string>{"Bea", "Cem", "-"}));
}

// Seconds are rounded to the nearest whole: 3.6 shows 4, and 0.4 shows 0 although the skill is not
// ready yet. At zero or below the number vanishes and the ultimate glows.
TEST(Hud, CooldownsShowWholeSecondsAndAReadyUltimateGlows) {
    struct Case {
        float seconds;
        const char* shown;
        bool ready;
    };
    // The cases share one HUD, so their order matters: the glow is off for two steps, comes on at
    // 0 and has to stay on at -1.
    const Case cases[] = {{3.6f, "4", false}, {0.4f, "0", false}, {0.0f, "", true}, {-1.0f, "", true}};
    Combat game({"eva", "igor"});
    auto& hud = hudOf(game.client(0));
    auto& ada = game.runner(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ada.specialTimer = c.seconds;
        ada.defenceTimer = c.seconds;
        // The HUD is stepped directly instead of running the race, so the timers cannot tick down
        // between being set and being shown.
        hud.onPhysicsStep();
        EXPECT_EQ(hud.specialCountdown->text, c.shown);
        EXPECT_EQ(hud.defenceCountdown->text, c.shown);
        EXPECT_EQ(hud.ultimateAnimator->getBool("isMoving"), c.ready);
        EXPECT_EQ(hud.ultimateParticle->isPlaying(), c.ready);
    }
}

TEST(Hud, TheUltimateButtonTogglesTheTargetMenu) {
    Combat game({"eva", "igor"});
    auto& hud = hudOf(game.client(0));
    // Set by hand so that the test need not wait for the ultimate's cooldown.
    hud.ultimateButton->interactable = true;
    auto& menu = *hud.targetMenu;
    ASSERT_EQ(menu.alpha(), 0.0f);
    ASSERT_TRUE(hud.ultimateButton->click());
    // The menu fades, so it gets 0.3 s to reach full opacity before the exact comparison.
    game.run(0.3);
    EXPECT_EQ(menu.alpha(), 1.0f);
    EXPECT_TRUE(menu.interactable && menu.blocksInput);
    EXPECT_FALSE(hud.ultimateDescription->gameObject().activeSelf());
    ASSERT_TRUE(hud.ultimateButton->click());
    game.run(0.3);
    EXPECT_EQ(menu.alpha(), 0.0f);
    // Zero opacity alone is not enough: a menu that still blocked input would swallow presses
    // meant for what lies beneath it.
    EXPECT_FALSE(menu.interactable || menu.blocksInput);
    EXPECT_TRUE(hud.ultimateDescription->gameObject().activeSelf());
}

// The local player's buttons fire its runner's skills: a plate aims the ultimate (here at Bea,
// stunned by eva 1 s later), the common button fires the held skill, the shield button protects.
TEST(Hud, TheButtonsFireTheLocalRunnersSkills) {
    Combat game({"eva", "igor"});
    auto& hud = hudOf(game.client(0));
    auto& ada = game.runner(0);
    auto& bea = game.runner(1);
    // Bea has to be open to damage, or the ultimate would not stun her.
    bea.isDamageReceiveReady = true;
    // Both skills start on cooldown, and 12 s is the limit for both to become ready.
    ASSERT_TRUE(game.runUntil([&] { return ada.isSpecialReady && ada.isDefenceReady; }, 12));
    hud.ultimateButton->click();
    game.run(0.3);
    // Plate 0 belongs to the first rival, Bea. The runner's state is checked right after the
    // click, without running the race, so the cast has to begin within the click itself.
    ASSERT_TRUE(hud.enemyNameplate[0]->getComponent<engine::Button>()->click());
    EXPECT_EQ(ada.player_State, "eva_special_skill");
    EXPECT_FALSE(ada.isSpecialReady);
    EXPECT_TRUE(game.runUntil([&] { return bea.player_State == "land_hit"; }, 1.5));
    game.run(0.5);
    EXPECT_EQ(hud.targetMenu->alpha(), 0.0f) << "the menu closes after the choice";

    game.run(3.0);  // the skill buttons are back
    ASSERT_TRUE(hud.defenceSkillButton->click());
    EXPECT_TRUE(ada.isPlayerProtected);
    EXPECT_FALSE(ada.isDefenceReady);

    game.run(3.5);
    // Writing the slots directly bypasses a normal pickup, so the icons are refreshed by hand
    // before the button is used.
    ada.skillInventory = {4, 0};
    ada.UpdateSkillInventoryIcons();
    ASSERT_TRUE(hud.commonSkillButton->click());
    // A zero marks an empty slot: using the skill removes it from the inventory.
    EXPECT_EQ(ada.skillInventory[0], 0);
    EXPECT_FLOAT_EQ(ada.speedLimit, 9.5f);
}

// ---- the combat messages' banners ----

namespace {
// Client 0's message manager with English texts that name their field.
MessageManager& englishMessages(Combat& game) {
    auto& w = *game.client(0).world;
    // The manager takes its wording from this container. Each text is unique, so a banner that
    // read the wrong field would show.
    auto& t = w.createObject("GameplayTextContainer").addComponent<GameplayTextContainer>();
    t.actionMessageGotHitENG = "hit you";
    t.actionMessageHitEnemyENG = "you hit";
    t.actionMessageGotShieldHitENG = "your shield held";
    t.actionMessageEnemyGotShieldHitENG = "their shield held";
    t.actionObstacleProfileENG = "Obstacle";
    t.skillMessageErrorENG = "Inventory full";
    t.skillMessageErrorAltENG = "Use a skill first";
    t.skillMessageSuccessENG = "picked up";
    auto& m = *MessageManager::Shared(w);
    // Selects the fields ending in ENG; a test that wants another language has to change this
    // after calling the helper.
    m.playerLanguage = "ENG";
    return m;
}
}  // namespace

// A hit shows the icon of its skill, such as the fireball for skill 2, while a shielded hit shows
// the shield whatever the skill number. The obstacle has its own hit icon, and its name appears
// only when the hit was not shielded.
TEST(CombatBanners, EachActionShowsItsTextWhoAndIcon) {
    struct Case {
        ActionType type;
        const char* profile;
        const char* character;
        int skill;
        const char* text;
        const char* who;
        std::string skillIcon;
        std::string characterIcon;
    };
    Combat game({"eva"});
    auto& m = englishMessages(game);
    auto& ui = uiOf(game.client(0));
    auto icon = [&ui](std::string_view key) { return ui.characterIcon(key); };
    const std::string shield = ui.ShieldIcon;
    const Case cases[] = {
        {ActionType::GotHit, "obstacle", "road", 0, "hit you", "Obstacle", ui.HitObstacleIcon, ""},
        {ActionType::GotHit, "Bea", "igor", 2, "hit you", "Bea", "SkillIcon_Fireball",
         icon("igor")},
        {ActionType::HitEnemy, "Cem", "yakuza", 6, "you hit", "Cem", "SkillIcon_FrostAll",
         icon("yakuza")},
        {ActionType::GotShieldHit, "obstacle", "road", 0, "your shield held", "", shield, ""},
        {ActionType::GotShieldHit, "Boss", "boss", 8, "your shield held", "Boss", shield,
         icon("boss")},
        {ActionType::EnemyShieldHit, "Bea", "igor", 3, "their shield held", "Bea", shield,
         icon("igor")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " skill " + std::to_string(c.skill));
        // A leftover image from an earlier banner: the obstacle's character, road, has no icon, so
        // the image must become empty instead of keeping this one.
        ui.actionCharacterImage->sprite = "previous";
        // The banner is filled in and opened within the call, so the checks need no running time.
        m.DisplayActionMessage(c.type, c.profile, c.character, c.skill);
        EXPECT_EQ(ui.actionText->text, c.text);
        EXPECT_EQ(ui.actionPlayerText->text, c.who);
        EXPECT_EQ(ui.actionSkillImage->sprite, c.skillIcon);
        EXPECT_EQ(ui.actionCharacterImage->sprite, c.characterIcon) << "an unknown character clears the image";
        EXPECT_EQ(ui.actionAnimator->currentState(), "message_action_open");
    }
    // The first case also left a line in the client's log: type, profile, character and skill
    // number joined by three dashes.
    EXPECT_TRUE(game.client(0).saw("GotHit---obstacle---road---0"));
}

TEST(CombatBanners, AFullInventoryShowsTheBlockIconAndBothErrorLines) {
    Combat game({"eva"});
    auto& m = englishMessages(game);
    auto& ui = uiOf(game.client(0));
    // The skill number is 0 because nothing was picked up; the block icon stands in for a skill's
    // icon.
    m.DisplaySkillMessage(SkillType::SkillListFull, 0);
    EXPECT_EQ(ui.skillText->text, "Inventory full");
    EXPECT_EQ(ui.skillAltText->text, "Use a skill first");
    EXPECT_EQ(ui.skillIconImage->sprite, ui.skillBlockIcon);
    EXPECT_EQ(ui.skillAnimator->currentState(), "message_skill_open");
}

// A second message within 2 s replays the opening; the first one's closing still comes 2 s after
// the first opening, so the banner closes early.
TEST(CombatBanners, ASecondMessageOverwritesAndTheFirstClosingStillComes) {
    Combat game({"eva"});
    auto& m = englishMessages(game);
    auto& ui = uiOf(game.client(0));
    m.DisplayActionMessage(ActionType::GotHit, "Bea", "igor", 2);
    game.run(1.0);
    // Effect messages use the same banner as action messages, so this one replaces the name and
    // the icon of the hit still on show.
    m.DisplayEffectMessage(EffectType::Slow, "Cem", "mary", 5);
    EXPECT_EQ(ui.actionPlayerText->text, "Cem");
    EXPECT_EQ(ui.actionSkillImage->sprite, "SkillIcon_Slow");
    // The clock now stands at 2.1 s. The first message's closing came at 2.0 s, while the second
    // message alone would have stayed open until 3.0 s.
    game.run(1.1);
    EXPECT_EQ(ui.actionAnimator->currentState(), "message_action_close");
}

TEST(CombatBanners, AnUnknownLanguageChangesOnlyTheHitsCharacterImage) {
    Combat game({"eva"});
    auto& m = englishMessages(game);
    auto& ui = uiOf(game.client(0));
    // Matches no language, so no text is chosen. It has to follow englishMessages, which sets ENG.
    m.playerLanguage = "XX";
    // Marker texts show that the fields were left alone, not cleared.
    ui.actionText->text = "before";
    ui.actionPlayerText->text = "who";
    m.DisplayActionMessage(ActionType::GotHit, "Bea", "igor", 2);
    EXPECT_EQ(ui.actionText->text, "before");
    EXPECT_EQ(ui.actionPlayerText->text, "who");
    // The character's image does not depend on the language, so it is still updated.
    EXPECT_EQ(ui.actionCharacterImage->sprite, ui.characterIcon("igor"));
}
