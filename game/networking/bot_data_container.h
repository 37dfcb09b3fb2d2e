#pragma once
// BotDataContainer: the characters and nicknames bots may get (scene data from data/match.json),
// published as Shared when created. GenerateBotInfo draws a bot's identity from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"

class BotDataContainer : public dv::engine::Component {
  public:
    std::vector<std::string> characterName;
    std::vector<std::string> botUsername;

    static BotDataContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};

namespace dv::game {

struct BotIdentity {
    std::string characterName;
    std::string nickname;
    int dogtagNumber = 0;
    int rank = 0;
    int wins = 0;
    int skinNumber = 0;
};

inline constexpr int kBotRankMin = 5, kBotRankMax = 29;
inline constexpr int kBotWinsMin = 1, kBotWinsMax = 19;

// One bot's identity, drawn in this order, each uniformly: character, nickname, dog tag in
// [0, dogtagCount), rank 5..29, wins 1..19, skin in [0, skinCount(character)). Two bots may
// draw the same. An empty list yields "" for that draw (the data must not be empty).
BotIdentity drawBotIdentity(engine::Random& random, const BotDataContainer& data, int dogtagCount,
                            const std::function<int(std::string_view)>& skinCount);

}  // namespace dv::game
