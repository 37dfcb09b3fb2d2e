#include <gtest/gtest.h>

#include "engine/log.h"

namespace dv::log {
namespace {

// The count a log call's arguments must match; a wrong one stops the compile.
TEST(LogFormat, FieldsTakeTheArgumentsTheyName) {
    struct Case { const char* text; size_t taken; };
    const Case cases[] = {
        {"no fields", 0},
        {"room {} closed ({} players)", 2},
        {"{{literal}} and {}", 1},           // doubled braces are text
        {"{}}} closing brace doubled", 1},
        {"{1} before {0}", 2},               // an index needs that many
        {"{:>4} and {:g}", 2},               // specs do not take one
        {"{:>{}} and {:.{}f}", 4},           // widths and precisions from fields do
    };
    for (const auto& c : cases) EXPECT_EQ(detail::argumentsTaken(c.text), c.taken) << c.text;
}

TEST(LogFormat, LinesReachSubscribersAsLibfmtWritesThem) {
    Log log;
    std::vector<std::string> lines;
    log.subscribe([&](const Line& l) { lines.push_back(l.tag + ": " + l.text); });
    log.info("t", "{} {} {:g} {}", true, false, 2.7519991f, std::string_view("done"));
    log.warning("t", "{{}} {}", 7);
    log.error("t", "{}", "a text with {} in it");
    EXPECT_EQ(lines, (std::vector<std::string>{"t: true false 2.752 done", "t: {} 7", "t: a text with {} in it"}));
}

}  // namespace
}  // namespace dv::log
