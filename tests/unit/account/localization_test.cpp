// Labels that carry their own seven texts, the language cycle, and the text table components
// filled from the shipped tables.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/containers/language.h"
#include "game/containers/preference_keys.h"
#include "game/account/translation_tool.h"
#include "game/containers/game_texts.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/gameplay_text_container.h"
#include "game/containers/hint_container.h"
#include "game/containers/store_message_container.h"
#include "game/account/translate_container.h"
#include "game/containers/voice_over_container.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

// A lighter world than ClientWorld: text tables and a device language, but no scenes, sign-in or
// backend.
struct LabelWorld {
    explicit LabelWorld(std::string device = "English") {
        engine::WorldConfig config;
        config.deviceLanguage = std::move(device);
        world = std::make_unique<engine::World>(config);
        world->system<game::GameTexts>().use(shippedTexts());
    }
    // Gives each language its own short text, so the string on screen tells which field was read.
    // The Text starts as "before", which stays if nothing was translated.
    TranslationTool& label(bool loadFromSystem = false) {
        auto& o = world->createObject("Label");
        o.addComponent<engine::Text>("before");
        auto& t = o.addComponent<TranslationTool>();
        t.Turkish = "tr";
        t.English = "en";
        t.French = "fr";
        t.German = "de";
        t.Italian = "it";
        t.Spanish = "es";
        t.Portuguese = "pt";
        t.loadFromSystem = loadFromSystem;
        return t;
    }
    static std::string shown(TranslationTool& t) { return t.gameObject().getComponent<engine::Text>()->text; }
    std::unique_ptr<engine::World> world;
};

TEST(TranslationTool, ShowsTheTextOfThePreferenceAndLeavesUnknownCodesAlone) {
    const std::pair<const char*, const char*> cases[] = {{"TR", "tr"},  {"ENG", "en"},  {"FR", "fr"},
                                                         {"GER", "de"}, {"ITA", "it"},  {"SPA", "es"},
                                                         {"PT", "pt"},  {"", "before"}, {"DE", "before"}};
    for (auto [code, expected] : cases) {
        // Each case needs a new world, since the label is translated when it starts.
        LabelWorld w;
        PrefKeys::set(w.world->prefs(), PrefKeys::Language, code);
        auto& label = w.label();
        w.world->tick(0.02);  // translated when it starts
        EXPECT_EQ(LabelWorld::shown(label), expected) << code;
    }
}

TEST(TranslationTool, TheLanguageButtonStepsTheCycleAndTheContainerRefreshes) {
    LabelWorld w;
    auto& prefs = w.world->prefs();
    PrefKeys::set(prefs, PrefKeys::Language, "GER");
    auto& container = w.world->createObject("Translate").addComponent<TranslateContainer>();
    auto& label = w.label();
    // The container holds pointers to the labels, so a label has to stay alive as long as it is
    // listed.
    container.translateList.push_back(&label);
    w.world->tick(0.02);
    EXPECT_EQ(LabelWorld::shown(label), "de");
    EXPECT_EQ(TranslateContainer::Shared(*w.world), &container);
    // What the menu's language button does: store the next code, then refresh every label.
    PrefKeys::set(prefs, PrefKeys::Language, *Languages::next(PrefKeys::text(prefs, PrefKeys::Language)));
    // No tick follows, so the label has to change within this call.
    container.TranslateAll();
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Language), "ITA");
    EXPECT_EQ(LabelWorld::shown(label), "it");
    // The cycle wraps from its last code to its first. A code outside the cycle has no successor.
    EXPECT_EQ(Languages::next("PT"), "TR");
    EXPECT_EQ(Languages::next("ENG"), "FR");
    EXPECT_EQ(Languages::next("xx"), std::nullopt);
}

// Two labels in one world show the difference: with a French device and the preference "TR", one
// reads "fr" and the other "tr". A device language without a text of its own falls back to
// English, unlike an unknown preference code, which changes nothing.
TEST(TranslationTool, LoadFromSystemFollowsTheDevice) {
    LabelWorld w("French");
    PrefKeys::set(w.world->prefs(), PrefKeys::Language, "TR");
    auto& device = w.label(true);
    auto& preference = w.label(false);
    w.world->tick(0.02);
    EXPECT_EQ(LabelWorld::shown(device), "fr");
    EXPECT_EQ(LabelWorld::shown(preference), "tr");
    LabelWorld japanese("Japanese");
    auto& other = japanese.label(true);
    japanese.world->tick(0.02);
    EXPECT_EQ(LabelWorld::shown(other), "en");
}

// No tick runs in this test, so each component must have filled its fields and made itself
// available through Shared by the time addComponent returns.
TEST(TextTableComponents, AreFilledFromTheShippedTablesAndPublished) {
    LabelWorld w;
    auto& o = w.world->createObject("Containers");
    auto& gameplay = o.addComponent<GameplayTextContainer>();
    auto& skills = o.addComponent<GameplayInterfaceContainer>();
    auto& hints = o.addComponent<HintContainer>();
    auto& store = o.addComponent<StoreMessageContainer>();
    const auto& t = shippedTexts();
    EXPECT_EQ(GameplayTextContainer::Shared(*w.world), &gameplay);
    EXPECT_EQ(GameplayInterfaceContainer::Shared(*w.world), &skills);
    EXPECT_EQ(HintContainer::Shared(*w.world), &hints);
    EXPECT_EQ(StoreMessageContainer::Shared(*w.world), &store);

    EXPECT_EQ(gameplay.actionSlowFR, *t.text("GameplayTextContainer", "actionSlow", "FR"));
    EXPECT_EQ(gameplay.skillMessageSuccessTR, *t.text("GameplayTextContainer", "skillMessageSuccess", "TR"));
    EXPECT_EQ(*gameplay.text("actionSilence", "PT"), gameplay.actionSilencePT);
    // An unknown language and an unknown family both give a null pointer, so callers have to check
    // before they read the text.
    EXPECT_EQ(gameplay.text("actionSilence", "JA"), nullptr);
    EXPECT_EQ(gameplay.text("noSuchFamily", "ENG"), nullptr);

    auto tr = *t.list("GameplayInterfaceContainer", "skillNames", "TR");
    // The table's "TR" list ends up in a field with the suffix TUR. It is copied into strings here
    // so the two can be compared, order included.
    EXPECT_EQ(skills.skillNamesTUR, std::vector<std::string>(tr.begin(), tr.end()));
    EXPECT_EQ(skills.skillNamesFor("TR"), &skills.skillNamesTUR);
    // The index counts from zero, so 1 is the second name. An index past the end gives null.
    EXPECT_EQ(*skills.skillName(1, "GER"), skills.skillNamesGER.at(1));
    EXPECT_EQ(skills.skillName(99, "GER"), nullptr);

    auto spa = *t.list("HintContainer", "hints", "SPA");
    EXPECT_EQ(hints.spanishHints, std::vector<std::string>(spa.begin(), spa.end()));
    EXPECT_EQ(hints.hintsFor("SPA"), &hints.spanishHints);
    EXPECT_EQ(hints.hintsFor(""), nullptr);
    // Each shipped language must offer at least one hint. The pointer is used directly, so a code
    // without a list must not occur here.
    for (auto code : game::TextTables::kLanguages) EXPECT_FALSE(hints.hintsFor(code)->empty()) << code;

    EXPECT_EQ(store.purchaseFailedITA, *t.text("StoreMessages", "purchaseFailed", "ITA"));
    EXPECT_EQ(*store.text("premiumCoin", "TR"), store.premiumCoinTR);
}

// The rule checked here: "TR" gets Turkish clips, and the other language codes get the English
// ones. Three boss families are the exception and stay empty outside Turkish and English, though
// BossStarting still falls back.
TEST(VoiceOverContainer, ChoosesTurkishOrEnglishAndSilencesTheBossInOtherLanguages) {
    LabelWorld w;
    auto& v = w.world->createObject("Voices").addComponent<VoiceOverContainer>();
    // Guards the comparisons below: two empty lists would be equal and prove nothing.
    ASSERT_FALSE(v.IgorVoiceENG.empty());
    ASSERT_FALSE(v.BossHitGlobal.empty());
    auto names = [](const VoiceOverContainer::Clips& clips) {
        std::vector<std::string> out;
        for (auto& c : clips) out.push_back(c.clip);
        return out;
    };
    EXPECT_EQ(names(v.clipsFor("IgorVoice", "TR")), names(v.IgorVoiceTR));
    EXPECT_EQ(names(v.clipsFor("IgorVoice", "FR")), names(v.IgorVoiceENG));
    // MaryWin is a single clip and not a list, so clipsFor has to wrap it in a list of one.
    EXPECT_EQ(names(v.clipsFor("MaryWin", "GER")), std::vector<std::string>{v.MaryWinENG.clip});
    EXPECT_EQ(names(v.clipsFor("BossStarting", "SPA")), names(v.BossStartingENG));
    for (const char* family : {"BossVoice", "BossEnding", "BossDeath"}) {
        EXPECT_TRUE(v.clipsFor(family, "FR").empty()) << family;
        EXPECT_FALSE(v.clipsFor(family, "ENG").empty()) << family;
        EXPECT_FALSE(v.clipsFor(family, "TR").empty()) << family;
    }
    EXPECT_EQ(names(v.clipsFor("BossHitGlobal", "PT")), names(v.BossHitGlobal));
    // With no language set there is no fallback, even for a family that has English clips.
    EXPECT_TRUE(v.clipsFor("IgorVoice", "").empty());
    auto picked = v.pick("EvaVoice", "TR", w.world->random());
    ASSERT_TRUE(picked.has_value());
    // The pick is random, so the test only asks that the clip is one of the Turkish ones.
    EXPECT_NE(std::find_if(v.EvaVoiceTR.begin(), v.EvaVoiceTR.end(),
                           [&](auto& c) { return c.clip == picked->clip; }),
              v.EvaVoiceTR.end());
    // An empty list gives no clip, so the caller has to be ready for silence.
    EXPECT_FALSE(v.pick("BossDeath", "ITA", w.world->random()).has_value());
}

}  // namespace
}  // namespace dv::testing
