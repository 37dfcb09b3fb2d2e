#pragma once
// Combat on top of the runner tests' race fixture: one to three clients with their runners in
// places 1 to 3 (every client's match knows them as Player1..Player3), a boss that can be
// switched on with a probe that records the calls it is sent, and lookups of what a client
// showed, heard and recorded.
#include <string>
#include <vector>

#include "unit/player/race_fixture.h"
#include "engine/audio/audio_log.h"
#include "game/manager/task_hooks.h"
#include "game/networking/catalogue_receiver.h"
#include "game/player/combat_messages.h"

namespace dv::testing {

// Records the boss's calls (the boss's own behaviour is not part of these tests).
class BossProbe : public engine::Component, public game::CatalogueReceiver<BossProbe> {
  public:
    static constexpr std::string_view kReceiver = "BossController";
    std::vector<bool> hits;            // TakeDamage(isUltimate)
    std::vector<std::string> effects;  // StartDamageEffect(damageType)
    void onCreate() override {
        receive<"TakeDamage", &BossProbe::TakeDamage>();
        receive<"StartDamageEffect", &BossProbe::StartDamageEffect>();
    }
    void TakeDamage(bool isUltimate) { hits.push_back(isUltimate); }
    void StartDamageEffect(std::string damageType) { effects.push_back(std::move(damageType)); }
};

struct Combat {
    RaceCluster cluster;
    std::vector<RaceClient*> clients;
    std::vector<Player_Controller*> owners;  // each client's own runner, by client

    // `characters[i]` is client i's character key ("eva", "igor", "taiga", ...).
    explicit Combat(std::vector<std::string> characters, FixtureOptions options = {});

    RaceClient& client(std::size_t i) { return *clients.at(i); }
    Player_Controller& runner(std::size_t i) { return *owners.at(i); }
    // Client c's copy of client i's runner (its own runner when c == i).
    Player_Controller& copy(std::size_t c, std::size_t i);

    // Switches the boss on in every client's scene, with health, and returns client i's probe.
    void bossOn(float health = 250);
    BossProbe& boss(std::size_t i);

    void run(double seconds) { cluster.run(seconds); }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        return cluster.runUntil(done, maxSeconds);
    }
};

// A voice container with two lines per character and language ("Taiga_TR_1", "Eva_ENG_2", ...)
// and the win and lose lines ("Eva_Win_ENG", ...).
void addVoices(RaceClient& c);

game::CombatMessages& messages(RaceClient& c);
game::ManagerHooks& hooks(RaceClient& c);
// Plays of clips whose name starts with `prefix` in the client's world.
int plays(RaceClient& c, const std::string& prefix);
// Objects of that name under `root` (any depth).
int countNamed(const engine::SceneObject& root, const std::string& name);

}  // namespace dv::testing
