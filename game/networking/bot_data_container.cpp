/*
 * Publishes the lists bots are named from and draws a bot's identity out of them. onCreate makes
 * the component available through Shared, which is null until then.
 */
#include "game/networking/bot_data_container.h"

#include "engine/world.h"

BotDataContainer* BotDataContainer::Shared(dv::engine::World& world) {
    return world.shared<BotDataContainer>().get();
}

void BotDataContainer::onCreate() {
    // A component created later replaces the earlier one.
    world().shared<BotDataContainer>() = this;
}

namespace dv::game {

namespace {
const std::string& pick(engine::Random& random, const std::vector<std::string>& list) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (list.empty()) return kNone;
    // The upper end is excluded, so a list of three gives index 0, 1 or 2.
    return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
}
}  // namespace

BotIdentity drawBotIdentity(engine::Random& random, const BotDataContainer& data, int dogtagCount,
                            const std::function<int(std::string_view)>& skinCount) {
    BotIdentity bot;
    bot.characterName = pick(random, data.characterName);
    bot.nickname = pick(random, data.botUsername);
    bot.dogtagNumber = random.range(0, dogtagCount);
    bot.rank = random.range(kBotRankMin, kBotRankMax + 1);
    bot.wins = random.range(kBotWinsMin, kBotWinsMax + 1);
    // Drawn after the character, since the number of skins depends on it.
    bot.skinNumber = random.range(0, skinCount(bot.characterName));
    return bot;
}

}  // namespace dv::game
