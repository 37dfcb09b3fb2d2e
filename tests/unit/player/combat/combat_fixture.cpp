/*
 * Builds a running race for the combat tests and gives them ways to look into it. The constructor
 * adds the clients, spawns one runner for each, and then has every client register the runners it
 * shows, so the order of these loops matters. Tests then reach a runner through its owner or
 * through another client's copy, matched by view id. The boss has to be switched on before its
 * probe is asked for. The free functions read or fill one client's world.
 */
#include "combat_fixture.h"

#include <stdexcept>

#include "engine/world.h"
#include "game/containers/voice_over_container.h"
#include "game/enemy/boss_controller.h"

namespace dv::testing {

Combat::Combat(std::vector<std::string> characters, FixtureOptions options) {
    const char* names[] = {"Ada", "Bea", "Cem"};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A fresh copy for each client, so that only the character differs; names has three
        // entries, which limits a game to three characters.
        FixtureOptions o = options;
        o.character = characters[i];
        clients.push_back(&cluster.add(names[i], o));
    }
    for (auto* c : clients) owners.push_back(&cluster.spawnRunner(*c));
    // Every client fills Player1..Player3 from the runners it shows (the block spawner's call).
    for (auto* c : clients)
        for (auto* r : c->runners()) r->RegisterPlayer();
    cluster.run(0.1);
}

Player_Controller& Combat::copy(std::size_t c, std::size_t i) {
    auto* r = client(c).runnerWithView(runner(i).viewId());
    if (!r) throw std::runtime_error("no copy");
    return *r;
}

void Combat::bossOn(float health) {
    for (auto* c : clients) {
        auto& mage = c->find("DarkMage");
        mage.setActive(true);
        mage.getComponent<BossController>()->bossHealth = health;
        // A second bossOn sets the health again but keeps the probe and the calls it has recorded.
        if (!mage.getComponent<BossProbe>()) mage.addComponent<BossProbe>();
    }
}

BossProbe& Combat::boss(std::size_t i) {
    return *client(i).find("DarkMage").getComponent<BossProbe>();
}

void addVoices(RaceClient& c) {
    auto& v = c.world->createObject("VoiceOverContainer").addComponent<VoiceOverContainer>();
    using V = VoiceOverContainer;
    // Pointers to members let one loop fill the six characters' separate fields, so a new
    // character needs just one more row in the table.
    struct Family {
        const char* name;
        V::Clips V::*tr;
        V::Clips V::*eng;
        V::Clip V::*winTr;
        V::Clip V::*winEng;
        V::Clip V::*loseTr;
        V::Clip V::*loseEng;
    };
    const Family families[] = {
        {"Igor", &V::IgorVoiceTR, &V::IgorVoiceENG, &V::IgorWinTR, &V::IgorWinENG, &V::IgorLoseTR,
         &V::IgorLoseENG},
        {"Eva", &V::EvaVoiceTR, &V::EvaVoiceENG, &V::EvaWinTR, &V::EvaWinENG, &V::EvaLoseTR, &V::EvaLoseENG},
        {"Taiga", &V::TaigaVoiceTR, &V::TaigaVoiceENG, &V::TaigaWinTR, &V::TaigaWinENG, &V::TaigaLoseTR,
         &V::TaigaLoseENG},
        {"Dwayne", &V::DwayneVoiceTR, &V::DwayneVoiceENG, &V::DwayneWinTR, &V::DwayneWinENG, &V::DwayneLoseTR,
         &V::DwayneLoseENG},
        {"Lily", &V::LilyVoiceTR, &V::LilyVoiceENG, &V::LilyWinTR, &V::LilyWinENG, &V::LilyLoseTR,
         &V::LilyLoseENG},
        {"Mary", &V::MaryVoiceTR, &V::MaryVoiceENG, &V::MaryWinTR, &V::MaryWinENG, &V::MaryLoseTR,
         &V::MaryLoseENG},
    };
    for (auto& f : families) {
        std::string n = f.name;
        v.*f.tr = {{n + "_TR_1", ""}, {n + "_TR_2", ""}};
        v.*f.eng = {{n + "_ENG_1", ""}, {n + "_ENG_2", ""}};
        v.*f.winTr = {n + "_Win_TR", ""};
        v.*f.winEng = {n + "_Win_ENG", ""};
        v.*f.loseTr = {n + "_Lose_TR", ""};
        v.*f.loseEng = {n + "_Lose_ENG", ""};
    }
}

game::CombatMessages& messages(RaceClient& c) {
    return c.world->system<game::CombatMessages>();
}
game::ManagerHooks& hooks(RaceClient& c) {
    return c.world->system<game::ManagerHooks>();
}

int plays(RaceClient& c, const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match at the start alone, which makes it a prefix test; the bool
    // adds 0 or 1.
    for (auto& p : c.world->system<engine::AudioLog>().recent()) n += p.clip.rfind(prefix, 0) == 0;
    return n;
}

int countNamed(const engine::SceneObject& root, const std::string& name) {
    int n = 0;
    for (auto* child : root.children()) {
        // Skips a destroyed child together with everything below it. The root itself is not
        // counted either way.
        if (child->destroyed()) continue;
        n += child->name() == name;
        n += countNamed(*child, name);
    }
    return n;
}

}  // namespace dv::testing
