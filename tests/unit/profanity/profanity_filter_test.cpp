#include "contract/profanity/profanity_filter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using dv::contract::ProfanityFilter;

namespace {

// A tiny list per language (tests/unit/profanity/lists/) exercises the matching rules without
// the installed package.
const ProfanityFilter& testFilter() {
    static const ProfanityFilter filter = [] {
        ProfanityFilter f;
        const auto report =
            f.loadDirectory(std::filesystem::path(DV_SOURCE_DIR) / "tests/unit/profanity/lists");
        EXPECT_TRUE(report.complete()) << (report.problems.empty() ? "" : report.problems.front());
        return f;
    }();
    return filter;
}

struct Case {
    const char* nickname;
    const char* entry;  // nullptr: clean
};

void expectCases(const ProfanityFilter& filter, std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        const auto match = filter.findMatch(c.nickname);
        if (c.entry == nullptr) {
            EXPECT_FALSE(match.has_value()) << c.nickname << " matched " << (match ? match->entry : "");
        } else {
            ASSERT_TRUE(match.has_value()) << c.nickname << " passed";
            EXPECT_EQ(match->entry, c.entry) << c.nickname;
        }
    }
}

std::filesystem::path tempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("dv-profanity-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ProfanityFilter, CaseAndLetterSpreads) {
    expectCases(testFilter(),
                {
                    {"fuck", "fuck"},
                    {"FUCK", "fuck"},
                    {"f.u.c.k", "fuck"},
                    {"f u c k", "fuck"},
                    {"f_u_c_k", "fuck"},
                    {"f-u-c-k", "fuck"},
                    {"f1u2c3k", "fuck"},  // digits between the letters
                    {"fuuuuck", "fuck"},  // repeated letters
                    {"f\xE2\x80\x8B"
                     "uck",
                     "fuck"},  // zero-width space inside
                    {"fu\xFF"
                     "ck",
                     "fuck"},  // a broken UTF-8 byte hides nothing
                    {"\xEF\xBC\xA6\xEF\xBC\xB5\xEF\xBC\xA3\xEF\xBC\xAB", "fuck"},  // full-width ＦＵＣＫ
                    {"A.S.S", "ass"},
                    {"B I T C H", "bitch"},
                    {"ass.hole", "ass"},
                    {"CleanName\xE2\x80\x8B", nullptr},  // the input field's trailing U+200B
                });
}

TEST(ProfanityFilter, LetterSubstitutes) {
    expectCases(testFilter(), {
                                  {"sh1t", "shit"},
                                  {"5hit", "shit"},
                                  {"$hit", "shit"},
                                  {"sh!t", "shit"},
                                  {"@ss", "ass"},
                                  {"a55", "ass"},
                                  {"b1tch", "bitch"},
                                  {"0r0spu", "orospu"},
                                  {"ORO5PU", "orospu"},
                                  {"cazz0", "cazzo"},
                                  {"r4p1st", "rapist"},
                                  {"2g1c", "2g1c"},  // digits that belong to the entry
                              });
}

TEST(ProfanityFilter, TurkishLettersAndAccents) {
    expectCases(testFilter(), {
                                  {"göt", "göt"},
                                  {"GÖT", "göt"},
                                  {"go\xCC\x88t", "göt"},  // o + combining diaeresis
                                  {"Gotham", nullptr},     // a three-letter entry with accents needs them
                                  {"Got_Milk", nullptr},
                                  {"götveren", "götveren"},
                                  {"GOTVEREN", "götveren"},  // longer entries match without their accents
                                  {"SİKTİR", "siktir"},      // İ
                                  {"SIKTIR", "siktir"},      // I
                                  {"sıktır", "siktir"},      // ı
                                  {"AMCIK", "amcık"},
                                  {"amcik", "amcık"},
                                  {"ÇİNGENE", "Çingene"},
                                  {"Scheiße", "scheiße"},
                                  {"SCHEISSE", "scheiße"},  // ß written as ss
                                  {"Çiğdem", nullptr},
                                  {"İstanbul", nullptr},
                              });
}

TEST(ProfanityFilter, ShortEntriesMatchWholeWordsOnly) {
    expectCases(testFilter(), {
                                  {"Big_Ass", "ass"},
                                  {"BigAss", "ass"},       // a word starts at a lower-to-upper change
                                  {"Ass1", "ass"},         // digits end a word
                                  {"xXpussyXx", "pussy"},  // x's around a word are decoration
                                  {"xxpussyxx", "pussy"},
                                  {"Bitch_Please", "bitch"},
                                  {"El_Puta", "puta"},
                                  {"CON", "con"},
                                  {"Assassin", nullptr},
                                  {"Classic_Gamer", nullptr},
                                  {"Glass", nullptr},
                                  {"Bass4Life", nullptr},
                                  {"Cl4ss", nullptr},
                                  {"Computadora", nullptr},  // "puta" inside a word
                                  {"Disputa", nullptr},
                                  {"Conan", nullptr},
                                  {"Falcon", nullptr},
                                  {"Sikander", nullptr},
                                  {"Kasik", nullptr},
                                  {"I_am_Sam", nullptr},        // two-letter entries ("am") are not used
                                  {"Sm_Lover", nullptr},        // "s&m" has two letters
                                  {"xXx_Sniper_xXx", nullptr},  // a word of x's only is decoration, not "xxx"
                                  {"Amsterdam", nullptr},
                              });
}

TEST(ProfanityFilter, LongEntriesMatchAnywhereButInsideInnocentWords) {
    expectCases(testFilter(),
                {
                    {"motherASSHOLE", "asshole"},
                    {"asshole99", "asshole"},
                    {"gilipollas_king", "Gilipollas"},
                    {"TheRapist", "rapist"},
                    {"The Rapist", "rapist"},
                    {"Therapist", nullptr},
                    {"TherapistFuck", "fuck"},  // what stands around an innocent word is still checked
                    {"Regina", nullptr},        // a name a list carries for a slang sense
                    {"Pinto", nullptr},
                    {"Peter", nullptr},
                    {"Peterson", nullptr},
                });
}

TEST(ProfanityFilter, SymbolEntriesMatchAnywhere) {
    expectCases(testFilter(),
                {
                    {"\xF0\x9F\x96\x95", "🖕"},
                    {"nice\xF0\x9F\x96\x95guy", "🖕"},
                    {"\xF0\x9F\x96\x95\xEF\xB8\x8F", "🖕"},  // with an emoji presentation selector
                });
}

TEST(ProfanityFilter, ReportsTheListOfTheMatch) {
    const auto match = testFilter().findMatch("GOTVEREN_42");
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->language, "tr");
    EXPECT_EQ(match->entry, "götveren");
    EXPECT_TRUE(testFilter().isClean("SpeedyRunner"));
    EXPECT_FALSE(testFilter().isClean("SpeedyFuck"));
    EXPECT_TRUE(testFilter().isClean(""));
}

// A run of one letter must not hold a match open to the text's end: the check stays linear, and
// what follows the run is still found.
TEST(ProfanityFilter, LongRepeatsDoNotStallTheCheck) {
    std::string text(20000, 'a');
    EXPECT_TRUE(testFilter().isClean(text));
    text += "_fuck";
    EXPECT_FALSE(testFilter().isClean(text));
}

TEST(ProfanityFilter, MissingAndMalformedListsAreReportedOthersStillLoad) {
    const auto dir = tempDir("load");
    writeFile(dir / "en.json", R"(["fuck"])");
    writeFile(dir / "tr.json", R"(["orospu", )");           // cut off
    writeFile(dir / "fr.json", R"({"words": ["merde"]})");  // not an array
    writeFile(dir / "de.json", R"(["arschloch", 42])");     // not all strings
    writeFile(dir / "it.json", std::string(ProfanityFilter::kMaxListBytes + 1, ' '));
    // es.json and pt.json are missing.
    ProfanityFilter f;
    const auto report = f.loadDirectory(dir);
    EXPECT_EQ(report.loaded, std::vector<std::string>{"en"});
    EXPECT_EQ(report.problems.size(), 6u);
    EXPECT_FALSE(report.complete());
    EXPECT_FALSE(f.isClean("fuck"));
    EXPECT_TRUE(f.isClean("merde"));
    std::filesystem::remove_all(dir);
}

TEST(ProfanityFilter, NoListsMeansNothingIsRefused) {
    ProfanityFilter f;
    const auto report = f.loadDirectory("/nonexistent/dashvale/profanity");
    EXPECT_TRUE(report.loaded.empty());
    EXPECT_EQ(report.problems.size(), std::size(ProfanityFilter::kLanguages));
    EXPECT_FALSE(report.complete());
    EXPECT_TRUE(f.isClean("fuck"));  // the caller learns from the report that the lists are missing
}

// The lists the game ships, checked into data/profanity/.
TEST(ProfanityFilter, InstalledLists) {
    const std::filesystem::path dir = std::filesystem::path(DV_SOURCE_DIR) / "data/profanity";

    ProfanityFilter f;
    const auto report = f.loadDirectory(dir);
    ASSERT_TRUE(report.complete()) << (report.problems.empty() ? "no lists" : report.problems.front());
    EXPECT_EQ(report.loaded.size(), 7u);
    expectCases(f, {
                       {"xXfuckXx", "fuck"},
                       {"ORO5PU_61", "orospu"},
                       {"Salope", "salope"},
                       {"Arsch-Loch", "arsch"},
                       {"arschl0ch", "arschloch"},
                       {"stronz0", "stronzo"},
                       {"Gilipollas", "Gilipollas"},
                       {"c4ralho", "caralho"},
                   });
    // Everyday nicknames and names of the game's seven languages.
    for (const char* name :
         {"SpeedRunner", "DashMaster", "ShadowBlade", "Assassin",  "Scunthorpe", "Therapist",     "Button",
          "Cocktail",    "Peacock",    "Montana",     "Monaco",    "Pakistan",   "Gotham",        "Peter",
          "Mariano",     "Regina",     "Mehmet",      "Ayşe",      "Göktuğ",     "Işıl",          "Sıla",
          "Camille",     "Benoît",     "Jürgen",      "Fischer",   "Schröder",   "Giulia",        "Successo",
          "Lucía",       "Maricarmen", "João",        "Gonçalves", "Pinto",      "xXx_Sniper_xXx"}) {
        const auto match = f.findMatch(name);
        EXPECT_FALSE(match.has_value()) << name << " matched " << match->language << ":" << match->entry;
    }
}
