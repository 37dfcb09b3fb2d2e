#pragma once
// Layout data of the menu's three daily pages, each built under its panel's body: the calendar's
// 28 rows (a 7 × 4 grid of day tiles: date, icon, amount, collect button, collected mark), the
// three task rows and the four watch-and-earn rewards, each page with its info notice.
#include <span>
#include <string>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> dailyRewardsLayout();
std::span<const Element> tasksLayout();
std::span<const Element> watchRewardsLayout();

// Names of the generated rows' elements: "DailyRow3", "DailyRow3Collect", "TaskRow1Fill", ...
std::string dailyRowName(int row, const char* part = "");
std::string taskRowName(int row, const char* part = "");
std::string watchRewardName(int reward, const char* part = "");

}  // namespace dv::game::layout
