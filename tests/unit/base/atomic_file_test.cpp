// Atomic file replacement: the new bytes whole or the old ones, no temporary file left behind,
// and the permission bits a secret asks for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/atomic_file.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dv-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        oldMask_ = ::umask(022);  // a known umask: the usual one
    }
    void TearDown() override {
        ::umask(oldMask_);
        fs::remove_all(dir_);
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void put(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Every file in the folder, so a left-over temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    mode_t oldMask_ = 0;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    fs::path file = dir_ / "prefs.txt";
    put(file.string() + ".tmp", "left by a crash");
    ASSERT_TRUE(writeFileAtomically(file, std::string(10000, 'x')).ok());
    ASSERT_TRUE(writeFileAtomically(file, "short").ok());
    EXPECT_EQ(read(file), "short");  // nothing of the longer old text remains
    EXPECT_EQ(names(), std::vector<std::string>{"prefs.txt"});
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    fs::path file = dir_ / "keys";
    fs::create_directory(file);  // a folder where the file should be: the rename fails
    auto failed = writeFileAtomically(file, "secret");
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find(file.string()), std::string::npos) << failed.error();
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(names(), std::vector<std::string>{"keys"});

    auto missing = writeFileAtomically(dir_ / "no-such-folder" / "f", "x");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(names(), std::vector<std::string>{"keys"});
}

TEST_F(AtomicFileTest, AStopBeforeTheRenameLeavesTheOldFileWhole) {
    fs::path file = dir_ / "prefs.txt";
    ASSERT_TRUE(writeFileAtomically(file, "old").ok());
    AtomicWriteOptions crash;
    crash.stopBeforeRename = true;
    EXPECT_FALSE(writeFileAtomically(file, "new", crash).ok());
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(read(file.string() + ".tmp"), "new");  // what a crash there leaves
}

TEST_F(AtomicFileTest, TheNewFileHasThePermissionBitsAskedFor) {
    using P = fs::perms;
    struct Case {
        const char* what;
        std::optional<P> asked;
        P expect;
    };
    const P ownerRw = P::owner_read | P::owner_write;
    const Case cases[] = {
        {"none asked: any new file", std::nullopt, ownerRw | P::group_read | P::others_read},
        {"owner only", ownerRw, ownerRw},
        {"owner and group", ownerRw | P::group_read, ownerRw | P::group_read},
        {"the umask still applies", P::all,
         P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec},
    };
    for (const auto& c : cases) {
        fs::path file = dir_ / "secret";
        put(file, "readable by all");
        fs::permissions(file, P::all);  // a replaced file's old bits do not carry over
        ASSERT_TRUE(writeFileAtomically(file, "key", {.permissions = c.asked}).ok()) << c.what;
        EXPECT_EQ(fs::status(file).permissions(), c.expect) << c.what;
        EXPECT_EQ(read(file), "key") << c.what;
    }
}

}  // namespace
}  // namespace dv
