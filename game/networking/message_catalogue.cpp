/*
 * Holds the fixed tables of remote calls and observed streams, and answers which row a method has,
 * whether given arguments fit it and how to word a mismatch. checkOutgoing looks a row up by
 * method and view kind, compares the target, then lets the row's Signature judge the arguments;
 * the first step that fails returns a text built with the naming helpers. findCallFor reaches the
 * same rows through the receiving component's name. Both tables are constexpr, so lookups need no
 * setup and keep no state between calls.
 */
#include "game/networking/message_catalogue.h"

#include <fmt/format.h>

namespace dv::game {

namespace {
// One-letter aliases keep a row's signature readable. Their order is the argument order: {I, S}
// and {S, I} are different signatures. A method may have several rows, but each method and view
// pair must stay unique, as must each method and receiver pair, because the lookups return the
// first match.
constexpr ArgType S = ArgType::String;
constexpr ArgType I = ArgType::Int;
constexpr ArgType F = ArgType::Float;
constexpr ArgType B = ArgType::Bool;
using V = ViewKind;
using T = RpcTarget;
using W = Sender;

// clang-format off
constexpr RemoteCall kCalls[] = {
    // The race scene's "Network" object.
    {"RegisterIncomingPlayer", V::Network, T::AllBufferedViaServer, {S, S, I, I, I, I, I, B},
     "cName, pName, cNumber, dNumber, rNumber, mNumber, slotNumber, isBot", W::Anyone, "IntroController"},
    {"StartSpawnProcess", V::Network, T::AllBufferedViaServer, {}, "", W::Master, "NetworkInitiate"},
    {"SpawnBoss", V::Network, T::AllBufferedViaServer, {}, "", W::Anyone, "NetworkInitiate"},
    {"DisappearBoss", V::Network, T::AllBufferedViaServer, {}, "", W::Anyone, "NetworkInitiate"},
    // "Game Master".
    {"AssignBoss", V::GameMaster, T::AllBufferedViaServer, {}, "", W::Anyone, "InterfaceController"},
    {"RemoveEnemy", V::GameMaster, T::AllBufferedViaServer, {}, "", W::Anyone, "InterfaceController"},
    {"AssignTrackerSprite", V::GameMaster, T::AllBufferedViaServer, {I, S}, "playerNumber, character", W::Anyone,
     "InterfaceController"},
    {"PlacePlayer", V::GameMaster, T::AllViaServer, {S, I, S, I}, "playerName, costumeNumber, nickname, dogtagNumber",
     W::Anyone, "EndManager"},
    // The runner's root.
    {"FillBotDetailsRemote", V::RunnerRoot, T::AllBufferedViaServer, {S, S, I, I},
     "playerNickname, characterName, costumeNumber, dogtagNumber", W::ViewOwner, "PlayerModelAssigner"},
    {"DeployCharacter", V::RunnerRoot, T::AllBufferedViaServer, {S, I}, "characterName, skinNumber", W::ViewOwner,
     "PlayerModelAssigner"},
    // The dressed runner.
    {"MarkAsBot", V::Runner, T::AllBufferedViaServer, {}, "", W::Anyone, "Player_Controller"},
    {"RegisterPlayer", V::Runner, T::AllBuffered, {}, "", W::ViewOwner, "Player_Controller"},
    {"SetDogtag", V::Runner, T::AllBufferedViaServer, {I}, "dogtagIndex", W::Anyone, "ProfileManager"},
    {"TakeDamage", V::Runner, T::All, {S, S, I, I, B}, "fromWho, profileName, skillNumber, senderID, isUltimate",
     W::Anyone, "Player_Controller"},
    {"StopSending", V::Runner, T::All, {}, "", W::Anyone, "PlayerSync"},
    {"PlayEffectOnRemotePlayer", V::Runner, T::All, {I, I}, "EffectToPlay, senderID", W::Anyone,
     "Player_Controller"},
    {"StartDamageEffect", V::Runner, T::All, {S}, "damageType", W::Anyone, "Player_Controller"},
    {"SpawnDamageIndicator", V::Runner, T::Others, {}, "", W::Anyone, "Player_Controller"},
    {"AddToScore", V::Runner, T::All, {I}, "scoreToAdd", W::Anyone, "Player_Controller"},
    {"StartCommonParticleRemote", V::Runner, T::All, {I, I}, "skillNumber, targetPlayer", W::Anyone,
     "Player_Controller"},
    {"StartSpecialParticleRemote", V::Runner, T::Others, {}, "", W::ViewOwner, "Player_Controller"},
    {"DeployShieldRemote", V::Runner, T::Others, {}, "", W::ViewOwner, "Player_Controller"},
    // The boss.
    {"TakeDamage", V::Boss, T::All, {B}, "isUltimate", W::Anyone, "BossController"},
    {"StartDamageEffect", V::Boss, T::All, {S}, "damageType", W::Anyone, "BossController"},
    {"RemoteSpawnProjectile", V::Boss, T::Others, {S, F, I, I}, "direction, time, playerToSend, projectileNum",
     W::ViewOwner, "BossController"},
    {"StableBossY", V::Boss, T::AllViaServer, {}, "", W::Anyone, "BossController"},
    {"DeStableBossY", V::Boss, T::AllViaServer, {}, "", W::Anyone, "BossController"},
    // The track.
    {"SpawnBlocks", V::BlockSpawner, T::AllBufferedViaServer, {I, I}, "spawner, block", W::Master, "BlockMaster"},
    {"SpawnBossTrigger", V::BlockSpawner, T::AllBufferedViaServer, {I}, "spawner", W::Anyone, "BlockMaster"},
    {"StartDisappearMystery", V::MysteryBox, T::All, {}, "", W::Anyone, "MysteryBoxController"},
    // The main menu's party room.
    {"StartQueueSimultaneously", V::MainMenu, T::OthersBuffered, {S}, "raceRoomName", W::Master, "MainSceneUI"},
    {"StopQueueSimultaneously", V::MainMenu, T::OthersBuffered, {}, "", W::Anyone, "MainSceneUI"},
    {"SetPartyLeader", V::Party, T::OthersBuffered, {S}, "userID", W::Master, "PartyManager"},
    {"StorePartyLeaderIDLocally", V::Party, T::OthersBuffered, {S}, "userID", W::Master, "PartyManager"},
    {"KickPartyMember", V::Party, T::All, {S}, "userID", W::Anyone, "PartyManager"},
};

// An empty field list does not prove that nothing is sent: PlayerModelAssigner writes nothing,
// while TransformSync sends two vectors that its signature leaves out.
constexpr ObservedStream kStreams[] = {
    {"PlayerSync", V::Runner, {S}, "player_State"},
    {"BossSync", V::Boss, {S, F}, "animationState, bossHealth"},
    {"Player_Controller", V::Runner, {}, ""},
    {"PlayerModelAssigner", V::RunnerRoot, {}, ""},
    // Positions of copies: the transform-sync component of the runner, with its own wire form.
    {"TransformSync", V::Runner, {}, "position, velocity (Vec3 each)"},
};
// clang-format on
}  // namespace

std::span<const RemoteCall> remoteCalls() {
    // The span views the static array, so it stays valid for the whole run and takes in added rows
    // without a separate count.
    return kCalls;
}
std::span<const ObservedStream> observedStreams() {
    return kStreams;
}

bool Signature::matches(std::span<const ArgType> other) const {
    // Comparing sizes first also keeps other[i] in bounds below, as count never exceeds kMax.
    if (other.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (types[i] != other[i]) return false;
    return true;
}

bool Signature::matches(const std::vector<RpcArg>& args) const {
    if (args.size() != count) return false;
    // Types must be identical, with no numeric widening: for {S, F, I, I} an Int in second place
    // fails although it could be converted to Float.
    for (std::size_t i = 0; i < count; ++i)
        if (types[i] != services::net::argTypeOf(args[i])) return false;
    return true;
}

std::string Signature::describe() const {
    // Copies just the first count entries. The array always has kMax slots, and the unused ones
    // hold a default ArgType that would read like real arguments.
    return services::net::describeSignature(std::vector<ArgType>(types.begin(), types.begin() + count));
}

const char* viewKindName(ViewKind kind) {
    switch (kind) {
        case ViewKind::Network:
            return "Network";
        case ViewKind::GameMaster:
            return "Game Master";
        case ViewKind::RunnerRoot:
            return "runner root";
        case ViewKind::Runner:
            return "runner";
        case ViewKind::Boss:
            return "boss";
        case ViewKind::BlockSpawner:
            return "block spawner";
        case ViewKind::MysteryBox:
            return "mystery box";
        case ViewKind::MainMenu:
            return "main menu";
        case ViewKind::Party:
            return "party";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new ViewKind lacks a name.
    return "?";
}

const char* targetName(RpcTarget target) {
    switch (target) {
        case RpcTarget::All:
            return "all";
        case RpcTarget::Others:
            return "others";
        case RpcTarget::AllBuffered:
            return "all, buffered";
        case RpcTarget::OthersBuffered:
            return "others, buffered";
        case RpcTarget::AllViaServer:
            return "all via server";
        case RpcTarget::AllBufferedViaServer:
            return "all via server, buffered";
    }
    return "?";
}

const RemoteCall* findCall(std::string_view method, ViewKind kind) {
    // Iterates by reference because the address is returned: it points into kCalls and outlives
    // the call, where a loop copy would dangle.
    for (const auto& c : kCalls)
        if (c.method == method && c.view == kind) return &c;
    return nullptr;
}

// Tells apart rows that share a method name: TakeDamage with "Player_Controller" yields {S, S, I,
// I, B}, with "BossController" just {B}. The receiver text must equal the table's spelling
// exactly.
const RemoteCall* findCallFor(std::string_view method, std::string_view receiver) {
    for (const auto& c : kCalls)
        if (c.method == method && c.receiver == receiver) return &c;
    return nullptr;
}

// Reports the first mismatch only, in the order row, target, arguments. AddToScore on a Runner
// view to All with one Int gives nullopt; the same call to Others gives "AddToScore goes to all,
// not others". The row's sender is not examined here.
std::optional<std::string> checkOutgoing(std::string_view method, ViewKind kind, RpcTarget target,
                                         const std::vector<RpcArg>& args) {
    const RemoteCall* row = findCall(method, kind);
    // Must come before the checks below, which dereference row. A method that exists only on
    // another view kind ends here too, such as AddToScore on a Boss view.
    if (!row) return fmt::format("{} is not a call of the {} view", method, viewKindName(kind));
    if (row->target != target)
        return fmt::format("{} goes to {}, not {}", method, targetName(row->target), targetName(target));
    if (!row->args.matches(args))
        return fmt::format("{} takes {}, not {}", method, row->args.describe(),
                          services::net::describeArgs(args));
    return std::nullopt;
}

}  // namespace dv::game
