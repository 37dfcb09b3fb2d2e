/*
 * Checks that preferences read back what was written, within one object and through files. The
 * file tests write through one Preferences object and read through a second on the same directory,
 * which stands for a restart. Each clears its temporary directory before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/preferences.h"

using dv::engine::Preferences;

namespace {
// The process id keeps parallel runs apart, and leftovers of an earlier run are removed. Only the
// path is returned; the directory itself is not created here.
std::filesystem::path tempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("dv-prefs-" + std::string(name) + "-" +
                                                         std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}
}  // namespace

TEST(Preferences, UnwrittenKeysReadEmptyAndZero) {
    Preferences p;
    EXPECT_EQ(p.getString("Music"), "");
    EXPECT_EQ(p.getInt("Tutorial"), 0);
    EXPECT_FALSE(p.hasKey("Music"));
    p.setInt("Tutorial", 1);
    EXPECT_EQ(p.getString("Tutorial"), "");  // texts and integers are separate
}

TEST(Preferences, SurviveClosingAndReopening) {
    auto dir = tempDir("reopen");
    {
        Preferences p(dir);
        p.setString("Language", "TR");
        // The tab and line break would split a line-based file, and the backslash would clash with
        // escapes, so all must survive the round trip.
        p.setString("Odd key\twith tab", "line\nbreak \\ slash");
        p.setInt("Tutorial", 1);
    }
    Preferences again(dir);
    EXPECT_EQ(again.getString("Language"), "TR");
    EXPECT_EQ(again.getString("Odd key\twith tab"), "line\nbreak \\ slash");
    EXPECT_EQ(again.getInt("Tutorial"), 1);
    std::filesystem::remove_all(dir);
}

TEST(Preferences, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    auto dir = tempDir("crash");
    {
        Preferences p(dir);
        p.setString("Language", "TR");
        ASSERT_TRUE(p.save());
        p.setString("Language", "ENG");
        p.crashBeforeRenameForTest();
        EXPECT_FALSE(p.save());
        Preferences reader(dir);  // what a restart after the crash would read
        EXPECT_EQ(reader.getString("Language"), "TR");
        p.deleteAll();  // keep the destructor from finishing the write
        p.setString("Language", "TR");
    }
    std::filesystem::remove_all(dir);
}
