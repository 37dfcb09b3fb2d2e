// The data folder lookup: the first usable place wins, a folder the user names must exist, the
// compiled-in folders count only where they exist, and a program finds its data with none of
// the user's settings.
#include "base/data_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace dv {
namespace {

namespace fs = std::filesystem;

class DataPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dv-data-paths-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        for (const char* d : {"option", "env", "installed", "source"}) fs::create_directories(dir_ / d);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path at(const char* name) const { return name ? dir_ / name : fs::path(); }
    fs::path dir_;
};

TEST_F(DataPathsTest, TheFirstUsablePlaceWins) {
    struct Case {
        const char* option;
        const char* environment;
        const char* installed;
        const char* source;
        const char* expect;  // the folder chosen; nullptr: an error
        DataDirOrigin origin;
    };
    const Case cases[] = {
        {"option", "env", "installed", "source", "option", DataDirOrigin::Option},
        {nullptr, "env", "installed", "source", "env", DataDirOrigin::Environment},
        {nullptr, nullptr, "installed", "source", "installed", DataDirOrigin::Installed},
        {nullptr, nullptr, "missing", "source", "source", DataDirOrigin::SourceTree},  // never installed
        {nullptr, nullptr, nullptr, "source", "source", DataDirOrigin::SourceTree},
        {nullptr, nullptr, "installed", "missing", "installed", DataDirOrigin::Installed},
        {nullptr, nullptr, "missing", "missing", nullptr, DataDirOrigin::Option},
        {"missing", "env", "installed", "source", nullptr,
         DataDirOrigin::Option},  // a typo is not passed over
        {nullptr, "missing", "installed", "source", nullptr, DataDirOrigin::Option},
    };
    for (const auto& c : cases) {
        DataDirCandidates candidates{at(c.option), at(c.environment), at(c.installed), at(c.source)};
        auto chosen = chooseDataDir(candidates);
        std::string label = std::string(c.option ? c.option : "-") + " " +
                            (c.environment ? c.environment : "-") + " " + (c.installed ? c.installed : "-") +
                            " " + (c.source ? c.source : "-");
        if (!c.expect) {
            ASSERT_FALSE(chosen.ok()) << label;
            EXPECT_NE(chosen.error().find("missing"), std::string::npos)
                << chosen.error();  // says what was tried
            continue;
        }
        ASSERT_TRUE(chosen.ok()) << label << ": " << chosen.error();
        EXPECT_EQ(chosen.value().path, at(c.expect)) << label;
        EXPECT_EQ(chosen.value().origin, c.origin) << label;
    }
}

TEST_F(DataPathsTest, ARelativeFolderComesBackAbsolute) {
    fs::path old = fs::current_path();
    fs::current_path(dir_);
    auto chosen = chooseDataDir({"./option/", {}, {}, {}});
    fs::current_path(old);
    ASSERT_TRUE(chosen.ok()) << chosen.error();
    EXPECT_EQ(fs::path(chosen.value().path).lexically_normal(), (dir_ / "option/").lexically_normal());
    EXPECT_TRUE(chosen.value().path.is_absolute());
}

// The program's own candidates: the environment variable, and the source tree this build was
// made from (the test runs from the build, never installed).
TEST_F(DataPathsTest, TheProgramsCandidatesComeFromTheEnvironmentAndTheBuild) {
    const char* saved = std::getenv("DASHVALE_DATA");
    std::string keep = saved ? saved : "";
    ::setenv("DASHVALE_DATA", at("env").c_str(), 1);
    auto withEnv = findDataDir({});
    ::unsetenv("DASHVALE_DATA");
    auto candidates = dataDirCandidates({});
    if (saved) ::setenv("DASHVALE_DATA", keep.c_str(), 1);

    ASSERT_TRUE(withEnv.ok()) << withEnv.error();
    EXPECT_EQ(withEnv.value().origin, DataDirOrigin::Environment);
    EXPECT_TRUE(candidates.environment.empty());
    EXPECT_EQ(candidates.sourceTree, fs::path(DV_DATA_DIR));
    EXPECT_EQ(candidates.installed.filename(), "dashvale");
}

}  // namespace
}  // namespace dv
