#include "game/account/player_save.h"

#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/account/login_again.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"

namespace {
// Uses find because the map is const and a missing counter must read as 0 without being added.
std::int32_t entryOr0(const dv::contract::IntMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}
}  // namespace

PlayerSave* PlayerSave::Shared(dv::engine::World& world) {
    return world.shared<PlayerSave>().get();
}

void PlayerSave::onCreate() {
    world().shared<PlayerSave>() = this;
    gameObject().setKeepAcrossScenes(true);
}

dv::contract::PlayerSaveData PlayerSave::GatherPlayerData() const {
    dv::contract::PlayerSaveData data;
    auto* container = PlayerContainer::Shared(world());
    if (!container) return data;
    const auto& p = container->playerProfile;
    data.playerInfo.totalWins = entryOr0(p.playerData, "total_wins");
    data.playerInfo.totalFainted = entryOr0(p.playerData, "total_fainted");
    data.playerInfo.totalSpecial = entryOr0(p.playerData, "total_special");
    data.rank = p.playerRank;
    data.experience = p.playerExperience;
    data.inGameMn = p.inGameMoney;
    // Season ranks are stored under a key made from the season, so a player with no entry for the
    // current one sends 0.
    data.seasonRank = entryOr0(p.seasonalRankings, dv::contract::seasonKey(p.playerCurrentSeason));
    return data;
}

void PlayerSave::SavePlayer() {
    startRoutine(SaveRoutine(GatherPlayerData()));
}

void PlayerSave::SaveOnCustomizationStart() {
    if (isPlayerChanged) SavePlayer();
}

dv::engine::Routine PlayerSave::SaveRoutine(dv::contract::PlayerSaveData data) {
    auto backend = world().system<dv::game::AccountServices>().backend;
    if (!backend) {
        log().error("save", "Save failed: no backend");
        co_return;
    }
    ++underWay_;
    dv::contract::Json args = dv::contract::Json::object();
    args["playerSaveData"] = dv::contract::toJson(data);
    auto answer = co_await backend->call("SavePlayerFacet", "SavePlayer", std::move(args));
    --underWay_;
    if (!answer.ok) {
        log().error("save", "Save failed: {}", dv::game::describeFailure(answer));
        KeepUnsent();
        dv::game::LoginAgainIfForgotten(world(), answer);
        co_return;
    }
    auto record = dv::contract::playerDataFromJson(answer.result);
    if (!record) {
        log().error("save", "Save failed: unreadable answer");
        co_return;
    }
    if (record->response != dv::contract::SavePlayerResponse::Ok) {
        log().info("save", "Save answered {}", static_cast<int>(record->response));
        co_return;
    }
    // The server stored what this request carried; progress made since is newer than its copy.
    if (dv::contract::toJson(GatherPlayerData()) != dv::contract::toJson(data)) {
        isPlayerChanged = true;
        log().info("save", "Player saved; newer progress kept for the next save");
        co_return;
    }
    if (auto* container = PlayerContainer::Shared(world()))
        container->playerProfile = std::move(record->playerProfile);
    isPlayerChanged = false;
    forgetUnsent();
    log().info("save", "Player saved");
}

namespace {
dv::contract::Json unsentRecord(const dv::contract::PlayerProfile& player,
                                const dv::contract::PlayerSaveData& data) {
    return dv::contract::Json{{"id", player.id}, {"playerSaveData", dv::contract::toJson(data)}};
}

// The save record's fields back into the profile GatherPlayerData reads them from.
void applySaveData(dv::contract::PlayerProfile& p, const dv::contract::PlayerSaveData& data) {
    p.playerData["total_wins"] = data.playerInfo.totalWins;
    p.playerData["total_fainted"] = data.playerInfo.totalFainted;
    p.playerData["total_special"] = data.playerInfo.totalSpecial;
    p.playerRank = data.rank;
    p.playerExperience = data.experience;
    p.inGameMoney = data.inGameMn;
    p.seasonalRankings[dv::contract::seasonKey(p.playerCurrentSeason)] = data.seasonRank;
}
}  // namespace

// Written to the file at once: the process may end before the tick does.
void PlayerSave::KeepUnsent() {
    auto* container = PlayerContainer::Shared(world());
    if (!container || !isPlayerChanged) return;
    PrefKeys::set(world().prefs(), PrefKeys::unsentSave,
                  unsentRecord(container->playerProfile, GatherPlayerData()).dump());
    world().prefs().save();
}

void PlayerSave::forgetUnsent() {
    if (PrefKeys::text(world().prefs(), PrefKeys::unsentSave).empty()) return;
    world().prefs().deleteKey(PrefKeys::unsentSave.name);
}

void PlayerSave::ResumeUnsent() {
    auto text = PrefKeys::text(world().prefs(), PrefKeys::unsentSave);
    auto* container = PlayerContainer::Shared(world());
    if (text.empty() || !container) return;
    auto record = dv::contract::Json::parse(text, nullptr, false);
    std::optional<dv::contract::PlayerSaveData> data;
    if (record.is_object() && record.contains("playerSaveData"))
        data = dv::contract::playerSaveDataFromJson(record["playerSaveData"]);
    if (!data || record.value("id", "") != container->playerProfile.id) {
        forgetUnsent();  // another player's, or unreadable: nothing of this player's to send
        return;
    }
    applySaveData(container->playerProfile, *data);
    isPlayerChanged = true;
    log().info("save", "Sending the progress an earlier run could not store");
    SavePlayer();
}

// Pause, focus loss and quit: send the changes unless a save is already on its way (it carries
// the same progress; if it fails the flag is still set and the next trigger sends again).
void PlayerSave::saveOnTrigger(const char* what) {
    if (!isPlayerChanged || underWay_ > 0) return;
    log().info("save", "Saving the player ({})", what);
    SavePlayer();
}

void PlayerSave::onPause(bool paused) {
    if (paused) saveOnTrigger("pause");
}

void PlayerSave::onFocus(bool focused) {
    if (!focused) saveOnTrigger("focus lost");
}

// The game does not wait for the quit's save: the progress stays on file until a save of it
// answers Ok.
void PlayerSave::onQuit() {
    KeepUnsent();
    saveOnTrigger("quit");
}
