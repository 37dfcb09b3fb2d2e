/*
 * Checks how TimeManager takes a "day-month-year/time" answer apart and that one instance stays in
 * a world. The date half feeds both datePart and dateNumber, while the time half is kept as text.
 */
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/account/time_manager.h"

using dv::engine::World;

TEST(TimeManager, DateNumberAndParts) {
    // The number is day * 1000000 + month * 10000 + year, so 05-01-2027 gives 5000000 + 10000 +
    // 2027 = 5012027. Such numbers do not sort by date: 20-12-2026 gives the larger 20122026
    // although it is the earlier day.
    struct Case { const char* answer; int day, month, year, number; const char* time; };
    const Case cases[] = {
        {"05-01-2027/08:00:00", 5, 1, 2027, 5012027, "08:00:00"},
        {"20-12-2026/14:05:09", 20, 12, 2026, 20122026, "14:05:09"},
        {"01-10-2026", 1, 10, 2026, 1102026, ""},   // no time part
        {"garbage", 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string date, time;
        TimeManager::splitAnswer(c.answer, date, time);
        EXPECT_EQ(TimeManager::datePart(date, 0), c.day) << c.answer;
        EXPECT_EQ(TimeManager::datePart(date, 1), c.month) << c.answer;
        EXPECT_EQ(TimeManager::datePart(date, 2), c.year) << c.answer;
        EXPECT_EQ(TimeManager::dateNumber(date), c.number) << c.answer;
        EXPECT_EQ(time, c.time) << c.answer;
    }
}

TEST(TimeManager, ASecondInstanceRemovesItself) {
    World w;
    auto& first = w.createObject("Time").addComponent<TimeManager>();
    first._url = "http://127.0.0.1:1/time";
    auto& second = w.createObject("Time again").addComponent<TimeManager>();
    (void)second;
    // By the end of this tick the second object is gone, so the reference to its component must
    // not be used from here on.
    w.tick(0.02);
    EXPECT_EQ(w.shared<TimeManager>("sharedInstance").get(), &first);
    EXPECT_EQ(w.find("Time again"), nullptr);
    EXPECT_NE(w.find("Time"), nullptr);
    EXPECT_TRUE(w.find("Time")->keepAcrossScenes());
}
