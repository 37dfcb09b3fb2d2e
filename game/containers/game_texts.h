#pragma once
// The world's text tables (data/texts), loaded once when the client starts; scene builders and
// the text table components read them from here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system.h"
#include "game/containers/text_tables.h"

namespace dv::game {

class GameTexts : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    // Reads every table of `dir`; false with the reason in `error`.
    bool load(const std::filesystem::path& dir, std::string& error);
    void use(TextTables tables) {
        tables_ = std::move(tables);
        loaded_ = true;
    }
    bool loaded() const { return loaded_; }
    const TextTables& tables() const { return tables_; }

    std::optional<std::string_view> text(std::string_view table, std::string_view key,
                                         std::string_view code) const {
        return tables_.text(table, key, code);
    }

  private:
    TextTables tables_;
    bool loaded_ = false;
};

}  // namespace dv::game
