#pragma once
// Where the client finds its data: the text tables (data/texts of the checkout) and the nickname
// filter's word lists (data/profanity of the build). Both are looked for in the folders above
// the program, nearest first, so a build directory anywhere inside the checkout finds them.
#include <filesystem>
#include <optional>

namespace dv::game {

// The first <ancestor>/<relative> that is a directory, for the ancestors of `start`.
std::optional<std::filesystem::path> findAbove(const std::filesystem::path& start,
                                               const std::filesystem::path& relative);
// The folder holding the running program.
std::filesystem::path programDir();

}  // namespace dv::game
