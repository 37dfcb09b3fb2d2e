#pragma once
// LuckType and the decision tables of the bots' ShouldPerform: each table holds ten entries, one
// is drawn uniformly from the world's generator and the answer is yes when it is 2.
//   HighLikely   2 1 2 1 2 1 2 2 2 2   7 in 10
//   EqualChanges 2 1 2 1 2 1 2 1 2 1   5 in 10
//   Rare         2 1 2 1 2 1 1 1 1 1   3 in 10 (no bot decision uses it)
#include <array>

namespace dv::engine {
class Random;
}

enum class LuckType : int {
    HighLikely = 0,
    EqualChanges = 1,
    Rare = 2,
};

namespace dv::game {

using LuckTable = std::array<int, 10>;

// The table of a LuckType; null for a value outside the three.
const LuckTable* luckTable(LuckType luckType);
// One draw from the table: yes when the drawn entry is 2. A value outside the three answers no
// and draws nothing.
bool shouldPerform(LuckType luckType, engine::Random& random);

}  // namespace dv::game
