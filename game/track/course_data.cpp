/*
 * Turns the three JSON texts of a course into block templates and two course layouts. load reads
 * the files and hands their text to parse, which goes from layout to piece lists to single pieces
 * through a few small readers. Those readers share one convention: they write into an out
 * parameter, and on bad input return false with a message in error that names the file and the
 * place. The first failure ends the whole read. Results are gathered in locals and moved into the
 * members at the very end, so a failed read leaves the course that was there before.
 */
#include "game/track/course_data.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/text_file.h"

namespace dv::game {

namespace {
using Json = nlohmann::json;

// substr clamps its count to what is left, so a text shorter than the prefix simply compares
// unequal: "b" does not start with "b_".
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A missing key counts as success and leaves out untouched, so the caller must put the default
// there first. Where a value is mandatory, the caller has to test for the key itself, as
// parsePiece does for z.
bool number(const Json& j, const char* key, float& out, std::string& error, const std::string& where) {
    if (!j.contains(key)) return true;  // keeps the default
    if (!j[key].is_number() || !std::isfinite(j[key].get<double>())) {
        error = fmt::format("{}: {} must be a number", where, key);
        return false;
    }
    out = j[key].get<float>();
    return true;
}

// Unlike number and text, this clears out first, so an optional list that is missing ends up empty
// instead of keeping earlier contents. The length is checked before anything is copied.
bool numberList(const Json& j, const char* key, std::vector<float>& out, std::string& error,
                const std::string& where, bool required) {
    out.clear();
    if (!j.contains(key)) {
        if (!required) return true;
        error = fmt::format("{}: {} is missing", where, key);
        return false;
    }
    if (!j[key].is_array() || j[key].size() > CourseData::kMaxPieces) {
        error = fmt::format("{}: {} must be a list of at most {} numbers", where, key, CourseData::kMaxPieces);
        return false;
    }
    for (auto& v : j[key]) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            error = fmt::format("{}: {} must hold numbers only", where, key);
            return false;
        }
        out.push_back(v.get<float>());
    }
    return true;
}

bool text(const Json& j, const char* key, std::string& out, std::string& error, const std::string& where) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = fmt::format("{}: {} must be a text", where, key);
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// The order matters here: kind, tag and name are read first because the default size and height
// depend on them, and explicit values then overwrite those defaults.
bool parsePiece(const Json& j, const std::vector<float>& lanes, CoursePiece& p, std::string& error,
                const std::string& where) {
    if (!j.is_object()) {
        error = where + ": a piece must be an object";
        return false;
    }
    std::string kind = "volume";
    if (!text(j, "kind", kind, error, where) || !text(j, "tag", p.tag, error, where) ||
        !text(j, "name", p.name, error, where) || !text(j, "actionDirection", p.actionDirection, error, where))
        return false;
    if (kind == "mysteryBox") p.kind = CoursePiece::Kind::MysteryBox;
    else if (kind != "volume") {
        error = fmt::format("{}: unknown kind \"{}\"", where, kind);
        return false;
    }
    // The name must be settled before the defaults are looked up, since they test its "b_" prefix.
    // A piece with only the tag "Hit_Obstacle" is also named "Hit_Obstacle".
    if (p.name.empty()) p.name = p.kind == CoursePiece::Kind::MysteryBox ? "MysteryBox" : p.tag;
    if (p.tag == "TutorialEvent" && p.actionDirection.empty()) {
        error = where + ": a TutorialEvent needs its actionDirection";
        return false;
    }
    // Tested by hand because number accepts a missing key, which would quietly leave the piece at
    // z 0.
    if (!j.contains("z")) {
        error = where + ": z is missing";
        return false;
    }
    // x is settled in three steps, each overriding the last: the middle lane, then "lane", then an
    // explicit "x" further down. With lanes -2, 0 and 2, a piece without either key stands at 0,
    // "lane": 2 moves it to 2, and an added "x": 0.5 puts it at 0.5.
    p.position.x = lanes.size() == 3 ? lanes[1] : 0;
    if (j.contains("lane")) {
        // The type test comes first because get<int> throws on a text; the short circuit turns
        // such input into an error message instead.
        if (!j["lane"].is_number_integer() || j["lane"].get<int>() < 0 || j["lane"].get<int>() > 2 || lanes.size() != 3) {
            error = where + ": lane must be 0, 1 or 2";
            return false;
        }
        p.position.x = lanes[static_cast<std::size_t>(j["lane"].get<int>())];
    }
    // These stand before the number calls, which keep them for every coordinate the data leaves
    // out.
    p.size = defaultSizeOf(p);
    p.position.y = defaultHeightOf(p);
    if (!number(j, "x", p.position.x, error, where) || !number(j, "y", p.position.y, error, where) ||
        !number(j, "z", p.position.z, error, where))
        return false;
    // A given size replaces the default as a whole, so all three values are needed. The height set
    // above stays as it is, even when the piece becomes taller or flatter.
    if (j.contains("size")) {
        std::vector<float> size;
        if (!numberList(j, "size", size, error, where, true)) return false;
        if (size.size() != 3 || size[0] <= 0 || size[1] <= 0 || size[2] <= 0) {
            error = where + ": size must be three positive numbers";
            return false;
        }
        p.size = {size[0], size[1], size[2]};
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            error = where + ": active must be true or false";
            return false;
        }
        p.active = j["active"].get<bool>();
    }
    return true;
}

bool parsePieces(const Json& j, const std::vector<float>& lanes, std::vector<CoursePiece>& out, std::string& error,
                 const std::string& where) {
    out.clear();
    if (!j.contains("pieces")) return true;
    if (!j["pieces"].is_array() || j["pieces"].size() > CourseData::kMaxPieces) {
        error = fmt::format("{}: pieces must be a list of at most {}", where, CourseData::kMaxPieces);
        return false;
    }
    int i = 0;
    for (auto& pj : j["pieces"]) {
        CoursePiece p;
        if (!parsePiece(pj, lanes, p, error, fmt::format("{} piece {}", where, i++))) return false;
        out.push_back(std::move(p));
    }
    return true;
}

bool parseLayout(std::string_view textJson, const char* file, CourseLayout& c, std::string& error) {
    // The false switches exceptions off. Broken JSON then gives a discarded value, which is not an
    // object and so ends in the error below.
    Json j = Json::parse(textJson, nullptr, false);
    if (!j.is_object()) {
        error = fmt::format("{} is not a JSON object", file);
        return false;
    }
    std::string where = file;
    if (!numberList(j, "lanes", c.lanes, error, where, true)) return false;
    // The size test must come first, as the comparisons index the list. Equal neighbours are
    // refused too, and parsePiece can rely on three lanes when the pieces are read at the end.
    if (c.lanes.size() != 3 || !(c.lanes[0] < c.lanes[1] && c.lanes[1] < c.lanes[2])) {
        error = where + ": lanes must be three x positions from left to right";
        return false;
    }
    if (!j.contains("road") || !j["road"].is_object()) {
        error = where + ": road is missing";
        return false;
    }
    const Json& road = j["road"];
    if (!number(road, "start", c.roadStart, error, where) || !number(road, "end", c.roadEnd, error, where) ||
        !number(road, "left", c.roadLeft, error, where) || !number(road, "right", c.roadRight, error, where))
        return false;
    // This also catches a road without any start and end: both keep 0, and 0 <= 0 is refused. The
    // same holds for left and right.
    if (c.roadEnd <= c.roadStart || c.roadRight <= c.roadLeft) {
        error = where + ": the road must have a length and a width";
        return false;
    }
    if (!numberList(j, "spawnPoints", c.spawnPoints, error, where, false) ||
        !numberList(j, "bossTriggers", c.bossTriggers, error, where, false) ||
        !number(j, "bossFinish", c.bossFinish, error, where) || !number(j, "finish", c.finish, error, where))
        return false;
    return parsePieces(j, c.lanes, c.pieces, error, where);
}
}  // namespace

// The first match wins, so the order of the tests is a rule: a mystery box ignores its tag, and a
// piece named "b_1" and tagged "Wall_Run" gets the flat 0.2 high size, not the wall's.
engine::Vec3 defaultSizeOf(const CoursePiece& p) {
    if (p.kind == CoursePiece::Kind::MysteryBox) return {0.9f, 0.9f, 0.9f};
    if (p.tag == "Land_Obstacle") return {1.6f, 0.8f, 0.6f};
    if (p.tag == "Slide_Obstacle") return {1.6f, 1.2f, 0.6f};
    if (p.tag == "Hit_Obstacle") return {1.6f, 2.4f, 0.8f};
    if (startsWith(p.name, "b_")) return {1.6f, 0.2f, 1.0f};
    if (p.tag == "Wall_Run") return {2.0f, 3.0f, 12.0f};
    // Markers across the whole road: StableY, TutorialEvent, BossSpawn, BossFinish, EndScene.
    return {9.0f, 4.0f, 0.5f};
}

// Keep these tests in the same order as in defaultSizeOf, or a piece could take its size from one
// case and its height from another. Most heights are half the default size, such as 0.4 for 0.8;
// the slide obstacle is raised instead, at 1.4 with a size of 1.2.
float defaultHeightOf(const CoursePiece& p) {
    if (p.kind == CoursePiece::Kind::MysteryBox) return 1.0f;
    if (p.tag == "Land_Obstacle") return 0.4f;
    if (p.tag == "Slide_Obstacle") return 1.4f;
    if (p.tag == "Hit_Obstacle") return 1.2f;
    if (startsWith(p.name, "b_")) return 0.1f;
    if (p.tag == "Wall_Run") return 1.5f;
    return 2.0f;
}

// The layouts are parsed before the blocks because block pieces need the race lanes to turn a lane
// number into x.
bool CourseData::parse(std::string_view blocksJson, std::string_view raceJson, std::string_view tutorialJson,
                       std::string& error) {
    CourseLayout r, t;
    if (!parseLayout(raceJson, "race.json", r, error) || !parseLayout(tutorialJson, "tutorial.json", t, error))
        return false;
    Json j = Json::parse(blocksJson, nullptr, false);
    if (!j.is_object() || !j.contains("blocks") || !j["blocks"].is_array() || j["blocks"].empty() ||
        j["blocks"].size() > kMaxPieces) {
        error = "blocks.json: blocks must be a list of block templates";
        return false;
    }
    std::vector<std::shared_ptr<const BlockData>> list;
    int i = 0;
    for (auto& bj : j["blocks"]) {
        auto b = std::make_shared<BlockData>();
        std::string where = fmt::format("blocks.json block {}", i++);
        if (!bj.is_object() || !text(bj, "name", b->name, error, where) ||
            !number(bj, "length", b->length, error, where))
            return false;
        // Block templates always use the race lanes, not the tutorial's, which is why r may be
        // moved away only after this loop.
        if (!parsePieces(bj, r.lanes, b->pieces, error, where)) return false;
        list.push_back(std::move(b));
    }
    // Nothing can be refused from here on, so blocks, race, tutorial and the loaded flag change
    // together.
    blocks = std::move(list);
    race = std::move(r);
    tutorial = std::move(t);
    loaded_ = true;
    return true;
}

// The file order must match the parameter order of parse. A file that cannot be read ends the load
// before parse runs, so the members stay untouched.
bool CourseData::load(const std::filesystem::path& courseDir, std::string& error) {
    std::string text[3];
    const char* files[] = {"blocks.json", "race.json", "tutorial.json"};
    for (int i = 0; i < 3; ++i) {
        auto read = engine::readTextFile(courseDir / files[i], CourseData::kMaxFileBytes);
        if (!read) {
            error = read.error();
            return false;
        }
        text[i] = std::move(*read);
    }
    return parse(text[0], text[1], text[2], error);
}

}  // namespace dv::game
