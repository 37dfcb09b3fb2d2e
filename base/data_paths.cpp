/*
 * Gathers the possible data folders and picks one. Gathering reads the environment and the
 * compiled-in paths but does not check them; choosing works only on the candidates passed in and
 * the file system, so it can be run with any set of paths.
 */
#include "base/data_paths.h"

#include <cstdlib>

namespace dv {

namespace {
// The error_code overload makes a missing or unreadable path count as no folder instead of
// throwing.
bool isFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

// Fixes the path against the current folder, so a later change of working directory does not move
// it: "../data" seen from /srv/game becomes /srv/data. If that fails, the path is kept as given.
std::filesystem::path absoluteOf(const std::filesystem::path& p) {
    std::error_code ec;
    auto full = std::filesystem::absolute(p, ec);
    return ec ? p : full.lexically_normal();
}
}  // namespace

const char* describe(DataDirOrigin origin) {
    switch (origin) {
        case DataDirOrigin::Option:
            return "--data";
        case DataDirOrigin::Environment:
            return "DASHVALE_DATA";
        case DataDirOrigin::Installed:
            return "the installed data folder";
        case DataDirOrigin::SourceTree:
            return "the source tree";
    }
    return "?";
}

DataDirCandidates dataDirCandidates(const std::filesystem::path& option) {
    DataDirCandidates c;
    c.option = option;
    // getenv returns null for an unset variable, and the candidate then stays empty.
    if (const char* env = std::getenv("DASHVALE_DATA")) c.environment = env;
    c.installed = DV_INSTALLED_DATA_DIR;
    c.sourceTree = DV_SOURCE_DATA_DIR;
    return c;
}

Expected<DataDir, std::string> chooseDataDir(const DataDirCandidates& c) {
    // What the user names is meant: a folder that is not there is an error, not a reason to
    // read some other copy of the data.
    for (auto [path, origin] :
         {std::pair{c.option, DataDirOrigin::Option}, std::pair{c.environment, DataDirOrigin::Environment}}) {
        // An empty string counts as not given, so a DASHVALE_DATA set to nothing falls through to
        // the next place.
        if (path.empty()) continue;
        if (!isFolder(path))
            return unexpected("the data folder " + path.string() + " (from " + describe(origin) +
                              ") is not a folder");
        return DataDir{absoluteOf(path), origin};
    }
    // Nobody asked for these two by name, so a missing one is passed over without an error.
    for (auto [path, origin] : {std::pair{c.installed, DataDirOrigin::Installed},
                                std::pair{c.sourceTree, DataDirOrigin::SourceTree}})
        if (!path.empty() && isFolder(path)) return DataDir{absoluteOf(path), origin};
    return unexpected("no data folder: neither " + c.installed.string() + " (installed) nor " +
                      c.sourceTree.string() +
                      " (source tree) exists; give one with --data DIR or DASHVALE_DATA");
}

Expected<DataDir, std::string> findDataDir(const std::filesystem::path& option) {
    return chooseDataDir(dataDirCandidates(option));
}

}  // namespace dv
