/*
 * Keeps string and integer settings in memory and mirrors them in preferences.txt in the given
 * directory. The constructor loads the file; setters and deletions change values_ and mark it
 * dirty. save(), which the destructor also calls, then writes the whole map back. With an empty
 * directory the settings live in memory alone.
 */
#include "engine/preferences.h"

#include <fstream>
#include <sstream>

#include "base/atomic_file.h"
#include "engine/log.h"

namespace dv::engine {

namespace {
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        // The backslash is escaped too, or a literal backslash followed by t would come back as a
        // tab.
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}
std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // Any other character stands for itself, which turns a doubled backslash into one. A
            // lone backslash at the end is kept.
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

Preferences::Preferences(std::filesystem::path directory) {
    if (directory.empty()) return;
    std::error_code ec;
    // The error code form does not throw if the directory can't be created.
    std::filesystem::create_directories(directory, ec);
    file_ = directory / "preferences.txt";
    load();
}

Preferences::~Preferences() { save(); }

void Preferences::load() {
    std::ifstream in(file_);
    std::string line;
    // One entry a line: type ("s" or "i"), key and value, tab-separated and escaped.
    while (std::getline(in, line)) {
        // Escaped text holds no raw tab, so the first two tabs are the separators.
        auto t1 = line.find('\t');
        if (t1 == std::string::npos) continue;
        auto t2 = line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        std::string type = line.substr(0, t1);
        std::string key = unescape(line.substr(t1 + 1, t2 - t1 - 1));
        std::string value = unescape(line.substr(t2 + 1));
        if (type == "i") {
            // stoi throws on text without a number and on overflow; that entry is dropped and
            // loading goes on.
            try {
                values_[key] = std::stoi(value);
            } catch (...) {
                log::warning("prefs", "unreadable integer for key {}", key);
            }
        } else if (type == "s") {
            values_[key] = value;
        }
    }
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    // A value of the other type is not converted; the caller gets the fallback.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}

void Preferences::setInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Preferences::deleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    if (!dirty_ || file_.empty()) return true;
    std::ostringstream text;
    for (auto& [key, value] : values_) {
        if (auto* s = std::get_if<std::string>(&value)) text << "s\t" << escape(key) << '\t' << escape(*s) << '\n';
        else text << "i\t" << escape(key) << '\t' << std::get<int>(value) << '\n';
    }
    AtomicWriteOptions options;
    options.stopBeforeRename = crashBeforeRename_;
    // The flag works for one save: it is copied to the options and cleared before the write.
    crashBeforeRename_ = false;
    if (auto written = writeFileAtomically(file_, text.str(), options); !written) {
        if (!options.stopBeforeRename) log::error("prefs", "{}", written.error());
        // dirty_ stays set, so a later save tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace dv::engine
