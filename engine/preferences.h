#pragma once
// Text and integer values by key, kept per profile directory. Unwritten keys read "" and 0.
// Changes are written at the end of the tick they happen in (and by save()), atomically: a
// temporary file is written and synced, then renamed over the old one.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace dv::engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path directory = {});
    ~Preferences();

    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    bool hasKey(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Writes pending changes now. Returns false when the file could not be written.
    bool save();
    bool dirty() const { return dirty_; }
    std::filesystem::path file() const { return file_; }

    // Test hook: the next save writes the temporary file and stops before the rename, as a
    // crash at that moment would.
    void crashBeforeRenameForTest() { crashBeforeRename_ = true; }

private:
    void load();
    std::filesystem::path file_;
    std::map<std::string, std::variant<std::string, int>, std::less<>> values_;
    bool dirty_ = false;
    bool crashBeforeRename_ = false;
};

}  // namespace dv::engine
