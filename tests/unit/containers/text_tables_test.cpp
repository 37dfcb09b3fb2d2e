/*
 * Holds the shipped text files to what the game needs of them, and tries the reader itself on
 * small sources made up in the tests. The shipped tests share one set of tables, loaded on first
 * use and only read afterwards, so they can run in any order. The reader answers a failed load or
 * parse with an empty result and an error text, and a lookup that finds nothing with an empty
 * optional. The reader accepts gaps in a table; it is the completeness test here that forbids them
 * in the shipped files. A change to the shipped data may therefore need a matching change in these
 * expectations.
 */
#include "game/containers/text_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using dv::game::TextTable;
using dv::game::TextTables;

namespace {

const std::filesystem::path kTextDir = std::filesystem::path(DV_SOURCE_DIR) / "data/texts";

const TextTables& shipped() {
    // The lambda runs once, on the first call. If loading fails, the failure is recorded in
    // whichever test called first, and an empty set is kept, so later tests find no tables instead
    // of trying to load again.
    static const TextTables tables = [] {
        std::string error;
        auto t = TextTables::load(kTextDir, error);
        // ADD_FAILURE rather than an ASSERT, since an ASSERT returns nothing and cannot stand in a
        // function that has to return a value.
        if (!t) ADD_FAILURE() << error;
        return t.value_or(TextTables{});
    }();
    return tables;
}

bool blank(std::string_view s) {
    // An empty string counts as blank too, since there is no character to find. Spaces around real
    // words do no harm.
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Tables that carry fewer than the seven languages, and which.
const std::map<std::string, std::vector<std::string>> kFewerLanguages = {
    {"VoiceOverContainer", {"TR", "ENG"}},  // voice-overs exist in Turkish and English only
    {"Countdown", {"TR", "ENG"}},           // only these two have a start word
};

// The answer is turned round from parse: nothing means the files were accepted, a text means they
// were refused and why.
std::optional<std::string> parseError(std::vector<TextTables::Source> files) {
    std::string error;
    if (TextTables::parse(files, error)) return std::nullopt;
    return error;
}

}  // namespace

TEST(ShippedTexts, EveryFileIsOneTable) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTextDir))
        if (entry.path().extension() == ".json") ++files;
    // A file that was skipped or merged into another would leave fewer tables than files.
    EXPECT_EQ(shipped().tables().size(), files);
    // Without a lower bound, an emptied directory would pass the comparison above as 0 == 0.
    EXPECT_GE(files, 15u);
}

TEST(ShippedTexts, EveryTableIsCompleteInItsLanguages) {
    // Kept across all tables and languages, so a clip name may be used once in the whole game
    // data. The Turkish and English recordings of one line need different names.
    std::set<std::string> clipNames;
    for (const auto& [name, table] : shipped().tables()) {
        const auto fewer = kFewerLanguages.find(name);
        const std::vector<std::string> expected =
            fewer != kFewerLanguages.end()
                ? fewer->second
                : std::vector<std::string>(TextTables::kLanguages.begin(), TextTables::kLanguages.end());
        // Compares the order as well as the codes. A table not named in kFewerLanguages must list
        // every language in the order of kLanguages, so a new table with fewer needs an entry
        // there.
        EXPECT_EQ(table.languages, expected) << name;
        for (const auto& [key, texts] : table.texts)
            for (const auto& code : table.languages) {
                const auto it = texts.find(code);
                // An ASSERT because the iterator is read on the next line. It ends the test, so
                // only the first gap is reported and later tables wait for the next run.
                ASSERT_NE(it, texts.end()) << name << "." << key << " has no " << code;
                EXPECT_FALSE(blank(it->second)) << name << "." << key << "." << code;
            }
        for (const auto& [key, lists] : table.lists)
            for (const auto& code : table.languages) {
                const auto it = lists.find(code);
                ASSERT_NE(it, lists.end()) << name << "." << key << " has no " << code;
                EXPECT_FALSE(it->second.empty()) << name << "." << key << "." << code;
                for (const auto& entry : it->second)
                    EXPECT_FALSE(blank(entry)) << name << "." << key << "." << code;
            }
        for (const auto& key : table.sameLengthLists) {
            // The at() finds its list because the reader refuses a sameLengthLists entry that
            // names none.
            const auto& lists = table.lists.at(key);
            for (const auto& [code, list] : lists)
                EXPECT_EQ(list.size(), lists.begin()->second.size()) << name << "." << key << "." << code;
        }
        // Shared by the clips of each language and the common ones, so both kinds are checked
        // against the same set of used names.
        auto checkClips = [&](const std::string& where, const std::vector<dv::game::VoiceClip>& clips) {
            EXPECT_FALSE(clips.empty()) << where;
            for (const auto& c : clips) {
                EXPECT_FALSE(blank(c.clip)) << where;
                EXPECT_FALSE(blank(c.text)) << where << " " << c.clip;
                // insert() reports false when the name is already in the set, which is how a
                // repeat is noticed.
                EXPECT_TRUE(clipNames.insert(c.clip).second) << "clip name used twice: " << c.clip;
            }
        };
        for (const auto& [key, clips] : table.clips)
            for (const auto& code : table.languages) {
                const auto it = clips.find(code);
                ASSERT_NE(it, clips.end()) << name << "." << key << " has no " << code;
                checkClips(name + "." + key + "." + code, it->second);
            }
        for (const auto& [key, clips] : table.commonClips) checkClips(name + "." + key, clips);
        for (const auto& [key, text] : table.common) EXPECT_FALSE(blank(text)) << name << "." << key;
    }
}

TEST(ShippedTexts, GivenTextsStandAsGiven) {
    const auto& t = shipped();
    ASSERT_NE(t.table("LoginStatus"), nullptr);
    std::set<std::string> keys;
    for (const auto& [key, _] : t.table("LoginStatus")->texts) keys.insert(key);
    // The key set is compared whole, so adding or removing a LoginStatus key fails here. For the
    // other tables only the texts named below are pinned.
    EXPECT_EQ(keys, (std::set<std::string>{"pre-logging", "suc-logging", "prob-logging", "pre-data",
                                           "suc-data", "prob-data", "wrong-version", "loading"}));
    EXPECT_EQ(t.text("LoginStatus", "pre-logging", "ENG"), "Logging in to Dashvale servers");
    EXPECT_EQ(t.text("LoginStatus", "suc-logging", "TR"), "Dashvale serverlerine başarı ile bağlanıldı");
    EXPECT_EQ(t.text("LoginStatus", "wrong-version", "GER"),
              "Dein Gerät enthält eine alte Version von Dashvale, bitte aktualisiere das Spiel vom Store");
    EXPECT_EQ(t.text("LoginStatus", "loading", "PT"), "Cena de carregamento");

    EXPECT_EQ(t.text("RoomStatus", "searchingRace", "FR"),
              "À la recherche de jeux potentiels ");  // trailing space
    EXPECT_EQ(t.text("RoomStatus", "creatingRoom", "SPA"), "Buscando jugadoras");
    EXPECT_EQ(t.text("RoomStatus", "roomJoined", "TR"), "Oda Bulundu, Oyuncu Aranıyor");

    // The digits are the same in every language and are looked up without a code; only the start
    // word is kept per language.
    EXPECT_EQ(t.common("Countdown", "step3"), "3");
    EXPECT_EQ(t.common("Countdown", "step1"), "1");
    EXPECT_EQ(t.text("Countdown", "startWord", "TR"), "Başla!");
    EXPECT_EQ(t.text("Countdown", "startWord", "ENG"), "Start!");
    EXPECT_EQ(t.text("Countdown", "startWord", "GER"), std::nullopt);  // "1" stays on screen

    EXPECT_EQ(t.text("InterfaceController", "bossHealthDescription", "TR"), "Düşman Canı");
    EXPECT_EQ(t.text("InterfaceController", "ultimateDescription", "PT"), "Habilidade Final");
    EXPECT_EQ(t.text("InterfaceController", "defenceDescription", "FR"), "La défense");
    EXPECT_EQ(t.common("InterfaceController", "bossPlate"), "Boss");

    EXPECT_EQ(t.common("DailyRewards", "chestReady"), "CLAIM REWARD");
    EXPECT_EQ(t.common("DailyRewards", "chestNotReady"), "NOT READY");
}

// Asks only whether each key is present, in one language per table. Missing languages and blank
// texts are left to the completeness test, which walks through everything.
TEST(ShippedTexts, TablesTheGameLooksUp) {
    const auto& t = shipped();
    for (const char* family :
         {"skillMessageSuccess", "skillMessageError", "skillMessageErrorAlt", "actionMessageGotHit",
          "actionMessageHitEnemy", "actionMessageGotShieldHit", "actionMessageEnemyGotShieldHit",
          "actionObstacleProfile", "actionSilence", "actionSlow"})
        EXPECT_TRUE(t.text("GameplayTextContainer", family, "ITA")) << family;
    for (const char* key : {"purchaseContinues", "purchaseSuccessful", "purchaseFailed", "purchaseNoCurrency",
                            "silverCoin", "premiumCoin", "rewardGranted", "rewardFailed"})
        EXPECT_TRUE(t.text("StoreMessages", key, "SPA")) << key;

    // Skill numbers index the names: 0 is the empty slot, 1 to 9 the common skills.
    for (auto code : TextTables::kLanguages) {
        const auto names = t.list("GameplayInterfaceContainer", "skillNames", code);
        ASSERT_TRUE(names) << code;
        // Ten names are slot 0 plus skills 1 to 9. A name left out in the middle would shift every
        // later skill to its neighbour's name.
        EXPECT_EQ(names->size(), 10u) << code;
        // With no list, value_or gives an empty span of size 0, so the count fails as an
        // expectation and no empty optional is read.
        EXPECT_GE(t.list("HintContainer", "hints", code).value_or(std::span<const std::string>{}).size(), 5u);
    }
    for (const char* runner : {"igor", "eva", "yakuza", "dwayne", "lily", "mary"})
        EXPECT_TRUE(t.text("UltimateNames", runner, "GER")) << runner;

    // Voice-overs: a list of lines per character and the one-clip win and lose lines, Turkish and English.
    for (const char* who : {"Igor", "Eva", "Taiga", "Dwayne", "Lily", "Mary"})
        for (const char* code : {"TR", "ENG"}) {
            const std::string name(who);
            // The key is the character's name with a suffix, so "Igor" is looked up as IgorVoice,
            // IgorWin and IgorLose.
            EXPECT_GE(t.clips("VoiceOverContainer", name + "Voice", code)
                          .value_or(std::span<const dv::game::VoiceClip>{})
                          .size(),
                      2u)
                << who;
            EXPECT_EQ(t.clips("VoiceOverContainer", name + "Win", code)
                          .value_or(std::span<const dv::game::VoiceClip>{})
                          .size(),
                      1u)
                << who;
            EXPECT_EQ(t.clips("VoiceOverContainer", name + "Lose", code)
                          .value_or(std::span<const dv::game::VoiceClip>{})
                          .size(),
                      1u)
                << who;
        }
    for (const char* code : {"TR", "ENG"}) {
        EXPECT_TRUE(t.clips("VoiceOverContainer", "BossVoice", code));
        EXPECT_TRUE(t.clips("VoiceOverContainer", "BossStarting", code));
        EXPECT_EQ(t.clips("VoiceOverContainer", "BossEnding", code)->size(), 1u);
        EXPECT_EQ(t.clips("VoiceOverContainer", "BossDeath", code)->size(), 1u);
    }
    // The table does not fall back to another language on its own; it answers nothing for a code
    // it lacks.
    EXPECT_FALSE(
        t.clips("VoiceOverContainer", "IgorVoice", "FR"));  // the caller picks ENG for the other five
    EXPECT_TRUE(t.commonClips("VoiceOverContainer", "BossHitGlobal"));
    // The voice lines go by the name Taiga, but their speaker is "yakuza", the same id
    // UltimateNames uses above. The speaker entry is what joins the two.
    EXPECT_EQ(t.speaker("VoiceOverContainer", "TaigaVoice"), "yakuza");
}

TEST(TextTables, LookupOutsideTheTableAnswersNothing) {
    std::string error;
    // The table declares both languages, yet "b" has no Turkish text and "l" no English list. The
    // reader accepts that, and the lookups below show that such a gap is answered with nothing and
    // not with the other language.
    const std::vector<TextTables::Source> files = {{"t.json", R"({
        "table": "T", "languages": ["TR", "ENG"],
        "texts": {"a": {"TR": "bir", "ENG": "one"}, "b": {"ENG": "only"}},
        "lists": {"l": {"TR": ["x", "y"]}},
        "common": {"c": "same"}})"}};
    const auto t = TextTables::parse(files, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->text("T", "a", "TR"), "bir");
    EXPECT_EQ(t->text("T", "a", "ENG"), "one");
    EXPECT_EQ(t->text("T", "a", "FR"), std::nullopt);  // a code the table does not carry
    EXPECT_EQ(t->text("T", "a", "JA"), std::nullopt);  // a code outside the seven
    EXPECT_EQ(t->text("T", "a", ""), std::nullopt);    // an empty preference
    EXPECT_EQ(t->text("T", "b", "TR"), std::nullopt);  // no text in that language
    EXPECT_EQ(t->text("T", "z", "TR"), std::nullopt);
    EXPECT_EQ(t->text("Other", "a", "TR"), std::nullopt);
    EXPECT_EQ(t->list("T", "l", "TR")->size(), 2u);
    EXPECT_EQ(t->list("T", "l", "ENG"), std::nullopt);
    EXPECT_EQ(t->common("T", "c"), "same");
    // Texts and common entries are looked up apart: "a" exists, but only as a text per language.
    EXPECT_EQ(t->common("T", "a"), std::nullopt);
}

TEST(TextTables, MalformedFilesAreRefusedByName) {
    struct Case {
        const char* json;
        // Only a part of the message, so the words around it can change without breaking the row.
        const char* fault;
    };
    const Case cases[] = {
        {R"({"table": "T", "texts": )", "not valid JSON"},
        {"{\"table\": \"T\", \"texts\": {\"a\": {\"TR\": \"\xFF\"}}}", "not valid JSON"},  // broken UTF-8
        {R"(["T"])", "not a JSON object"},
        {R"({"texts": {}})", "missing table name"},
        {R"({"table": "T", "colour": "red"})", "unknown field"},
        {R"({"table": "T", "languages": ["TR", "XX"]})", "unknown language code"},
        {R"({"table": "T", "languages": ["TR", "TR"]})", "listed twice"},
        {R"({"table": "T", "languages": ["TR"], "texts": {"a": {"ENG": "one"}}})", "not carried"},
        {R"({"table": "T", "texts": {"a": {"TR": 5}}})", "not a text"},
        {R"({"table": "T", "lists": {"l": {"TR": "x"}}})", "not a list of texts"},
        {R"({"table": "T", "clips": {"c": {"TR": [{"clip": "a"}]}}})", "a clip is not"},
        {R"({"table": "T", "speakers": {"c": "boss"}})", "no such clips"},
        {R"({"table": "T", "sameLengthLists": ["l"]})", "names no list"},
    };
    for (const auto& c : cases) {
        const auto error = parseError({{"bad.json", c.json}});
        ASSERT_TRUE(error) << c.json;
        // Every refusal has to name the file, since a load reads many at once.
        EXPECT_NE(error->find("bad.json"), std::string::npos) << *error;
        EXPECT_NE(error->find(c.fault), std::string::npos) << *error;
    }
    // Each file is good by itself. The clash shows only when the second is added, and the error
    // points back to the first.
    const auto twice = parseError({{"a.json", R"({"table": "T"})"}, {"b.json", R"({"table": "T"})"}});
    ASSERT_TRUE(twice);
    EXPECT_NE(twice->find("also in a.json"), std::string::npos) << *twice;
    // One byte over the limit. Spaces alone are not valid JSON either, so getting the size message
    // shows that the size is checked before the content is parsed.
    const auto big = parseError({{"big.json", std::string(TextTables::kMaxFileBytes + 1, ' ')}});
    ASSERT_TRUE(big);
    EXPECT_NE(big->find("larger than"), std::string::npos) << *big;
}

TEST(TextTables, LoadsTheJsonFilesOfADirectory) {
    // The process id keeps test programs running side by side out of each other's directory. The
    // removal that follows clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("dv-texts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before load reads them.
    std::ofstream(dir / "one.json") << R"({"table": "One", "common": {"k": "v"}})";
    std::ofstream(dir / "two.json") << R"({"table": "Two"})";
    std::ofstream(dir / "notes.txt") << "not a table";
    std::string error;
    const auto t = TextTables::load(dir, error);
    ASSERT_TRUE(t) << error;
    // Two and not three: notes.txt is passed over by its extension, not refused as a bad table.
    EXPECT_EQ(t->tables().size(), 2u);
    EXPECT_EQ(t->common("One", "k"), "v");
    // A table remembers its file by name alone, without the directory.
    EXPECT_EQ(t->table("Two")->file, "two.json");
    std::filesystem::remove_all(dir);

    // A missing directory is an ordinary failure with an error text that names the path, not an
    // exception.
    EXPECT_FALSE(TextTables::load(dir, error));  // gone now
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
}
