/*
 * Loads the text tables from a directory, keeping the earlier ones if that fails.
 */
#include "game/containers/game_texts.h"

namespace dv::game {

bool GameTexts::load(const std::filesystem::path& dir, std::string& error) {
    auto tables = TextTables::load(dir, error);
    if (!tables) return false;
    use(std::move(*tables));
    return true;
}

}  // namespace dv::game
