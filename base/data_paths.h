#pragma once
// Where the programs find their data folder (data/ of the checkout: the text tables, the course,
// the match settings and the nickname filter's word lists). One lookup serves every reader, and
// the first of these wins:
//   1. the folder the user names (the client's --data DIR),
//   2. the DASHVALE_DATA environment variable,
//   3. the installed data folder (<prefix>/share/dashvale, compiled in),
//   4. the source tree's data/ (compiled in; a build that was never installed runs from it).
// A folder the user names must exist (a mistyped one is reported, never passed over); the
// compiled-in folders count only where they exist.
#include <filesystem>
#include <string>

#include "base/expected.h"

namespace dv {

enum class DataDirOrigin { Option, Environment, Installed, SourceTree };

struct DataDir {
    std::filesystem::path path;
    DataDirOrigin origin;
};

// The places a data folder may come from, in the order they are tried; empty ones are skipped.
struct DataDirCandidates {
    std::filesystem::path option;
    std::filesystem::path environment;
    std::filesystem::path installed;
    std::filesystem::path sourceTree;
};

// The candidates of this program: `option` (empty when not given), DASHVALE_DATA and the two
// folders compiled in.
DataDirCandidates dataDirCandidates(const std::filesystem::path& option);
// The first candidate that is a folder; an error names what was tried.
Expected<DataDir, std::string> chooseDataDir(const DataDirCandidates& candidates);
// chooseDataDir(dataDirCandidates(option)).
Expected<DataDir, std::string> findDataDir(const std::filesystem::path& option);

// "--data", "DASHVALE_DATA", "the installed data folder", "the source tree".
const char* describe(DataDirOrigin origin);

}  // namespace dv
