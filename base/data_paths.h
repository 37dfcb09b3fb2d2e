#pragma once
// Where the programs find their data: the text tables, the course and the nickname filter's
// word lists under data/ of the checkout, looked for in the folders above the program, nearest
// first, so a build directory anywhere inside the checkout finds them.
#include <filesystem>
#include <optional>

namespace dv {

// The first <ancestor>/<relative> that is a directory, for the ancestors of `start`.
std::optional<std::filesystem::path> findAbove(const std::filesystem::path& start,
                                               const std::filesystem::path& relative);
// The folder holding the running program.
std::filesystem::path programDir();

}  // namespace dv
