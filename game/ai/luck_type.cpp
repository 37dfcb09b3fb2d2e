/*
 * Answers a bot's chance questions by drawing one entry from the fixed table of the given
 * likelihood.
 */
#include "game/ai/luck_type.h"

#include "engine/random.h"

namespace dv::game {

namespace {
constexpr LuckTable kHighLikely = {2, 1, 2, 1, 2, 1, 2, 2, 2, 2};
constexpr LuckTable kEqualChanges = {2, 1, 2, 1, 2, 1, 2, 1, 2, 1};
constexpr LuckTable kRare = {2, 1, 2, 1, 2, 1, 1, 1, 1, 1};
constexpr int kYes = 2;
}  // namespace

const LuckTable* luckTable(LuckType luckType) {
    switch (luckType) {
        case LuckType::HighLikely: return &kHighLikely;
        case LuckType::EqualChanges: return &kEqualChanges;
        case LuckType::Rare: return &kRare;
    }
    return nullptr;
}

bool shouldPerform(LuckType luckType, engine::Random& random) {
    const LuckTable* table = luckTable(luckType);
    if (!table) return false;
    // The upper bound has to be exclusive: picks 0 to 9 index the ten entries, and HighLikely says
    // yes on 0, 2, 4, 6, 7, 8 and 9.
    int pick = random.range(0, static_cast<int>(table->size()));
    return (*table)[static_cast<std::size_t>(pick)] == kYes;
}

}  // namespace dv::game
