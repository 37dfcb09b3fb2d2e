/*
 * Fills a world's nickname filter from a directory and marks it ready only when the load report is
 * complete.
 */
#include "game/account/nickname_filter.h"

namespace dv::game {

bool NicknameFilter::load(const std::filesystem::path& dir, std::string& error) {
    auto report = filter_.loadDirectory(dir);
    if (!report.complete()) {
        error = report.problems.empty() ? "no word lists in " + dir.string() : report.problems.front();
        return false;
    }
    ready_ = true;
    return true;
}

}  // namespace dv::game
