/*
 * Turns the world's interface tree into a flat list of UiCommand rectangles, circles and texts,
 * without drawing anything itself. gatherUi collects the nodes once, uses that list to find the
 * held control, then walks it and lets the helpers append commands for each image, slider, toggle
 * and text. Order in the list matters: later commands are meant to cover earlier ones, so shadows
 * and plates go in before what sits on them. Sprites are not loaded; addSprite builds a picture
 * from the sprite key with palette colours and glyphs. LogLines is the one piece of state kept
 * between calls, and it serves to put line breaks back into log text that arrives joined together.
 */
#include "render/ui_view.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/particle_effect.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"
#include "engine/world.h"
#include "render/palette.h"

namespace dv::render {

namespace {
using engine::Color;
using engine::Rect;

// Multiplies the alpha and leaves the colour channels alone, so a node's group alpha combines with
// whatever transparency the colour already has.
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Shrinks the rectangle on all four sides about its centre. The size drops by twice `by`, so `by`
// has to stay under half the shorter side or the result turns negative.
Rect inset(Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// Corners: screens and covers are square, everything smaller is rounded.
float cornerOf(const engine::UiNode& node) {
    if (node.rect->fillParent) return 0;
    const Rect& r = node.canvasRect;
    // The one unit of slack lets a node that is a hair short of the canvas still count as a full
    // screen.
    if (r.width >= engine::kCanvasWidth - 1 && r.height >= engine::kCanvasHeight - 1) return 0;
    // Dividing by 2.4 keeps the radius below half of either side, so opposite corners never meet.
    // A bar 200 wide and 24 high gets a radius of 10, while one 60 high reaches the cap of 18.
    return std::min({18.0f, r.height / 2.4f, r.width / 2.4f});
}

// Cuts the rectangle down to the share that fillAmount gives. Horizontal keeps the left edge and
// shortens the width. The other methods keep the bottom edge, and since y grows downwards the top
// has to move: y 100, height 200 and a fill of 0.25 give y 250 and height 50.
Rect filledPart(Rect r, const engine::Image& image) {
    if (!image.filled) return r;
    float f = image.fillAmount();
    if (image.fillMethod == engine::FillMethod::Horizontal) return {r.x, r.y, r.width * f, r.height};
    // Vertical and radial fill from the bottom up.
    return {r.x, r.y + r.height * (1 - f), r.width, r.height * f};
}

// The 32-bit FNV-1a hash. It depends on nothing but the bytes, so a key gets the same colour on
// every run, which std::hash does not promise. The multiplication is meant to wrap, and reading
// the bytes as unsigned char keeps those above 127 from being sign-extended.
std::uint32_t hashOf(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// substr clamps to the length of `s`, so a string shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// `size` is a fraction of the disc's height, not a font size: 0.52 on a disc 100 high gives a font
// size of 52.
void addGlyph(std::vector<UiCommand>& out, Rect disc, std::string glyph, Color color, float size) {
    UiCommand mark{UiCommand::Kind::Text, disc, color};
    mark.text = std::move(glyph);
    mark.fontSize = disc.height * size;
    mark.align = engine::TextAlign::Center;
    mark.bold = true;
    out.push_back(std::move(mark));
}

// A round badge: a ring of the darker shade around a disc of `color`, a glyph on it.
void addBadge(std::vector<UiCommand>& out, Rect r, Color color, const std::string& glyph, Color ink, float alpha) {
    // The disc takes 90% of the shorter side and is centred on the longer one. In a rectangle 80
    // by 100 it is 72 across, 4 in from the left and 14 down from the top. addSettingIcon repeats
    // this sum to fit its bar to the disc.
    float d = std::min(r.width, r.height) * 0.9f;
    Rect disc{r.x + (r.width - d) / 2, r.y + (r.height - d) / 2, d, d};
    out.push_back({UiCommand::Kind::Circle, disc, faded(palette::scaled(color, 0.55f), alpha)});
    out.push_back({UiCommand::Kind::Circle, inset(disc, d * 0.07f), faded(color, alpha)});
    // An empty glyph leaves the bare disc, which is how an empty skill slot is drawn.
    if (!glyph.empty()) addGlyph(out, disc, glyph, faded(ink, alpha), 0.52f);
}

// An empty name gives "?". The inner cast is needed because toupper is undefined for negative char
// values.
std::string upperInitial(std::string_view name) {
    return name.empty() ? "?" : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
}

// The skills' icons: the colour of what the skill throws, a symbol of what it does.
struct SkillLook {
    std::string_view key;
    Color color;
    const char* glyph;
};
// Keys are compared whole with what follows "SkillIcon_", so the order of the rows does not matter
// even where one key begins another, as Slow does SlowAll.
constexpr SkillLook kSkillLooks[] = {
    {"FireAll", palette::kBoltFire, "\u2739"},      {"Fireball", palette::kBoltFire, "\u2604"},
    {"FrostBolt", palette::kBoltFrost, "\u2744"},   {"FrostAll", palette::kBoltFrost, "\u2745"},
    {"Speed", palette::kSpeedPad, "\u27A4"},        {"SlowAll", palette::kIconSlow, "\u2693"},
    {"Slow", palette::kIconSlow, "\u2693"},         {"SilenceAll", palette::kBossTrim, "\u2716"},
    {"Silence", palette::kBossTrim, "\u2716"},
};

// A skin's badge ("eva_1"): the character's colour inside a ring of the skin's trim, the skin's
// number on it.
void addSkinBadge(std::vector<UiCommand>& out, Rect r, std::string_view skinKey, float alpha) {
    // Splitting at the last underscore lets the character's name contain underscores itself.
    // "eva_1" gives "eva" and 1. Without an underscore the whole key is the name and the number is
    // 0.
    auto cut = skinKey.rfind('_');
    std::string_view who = skinKey.substr(0, cut);
    // atoi needs a terminated string, which a string_view does not guarantee, hence the copy. Text
    // that is not a number reads as 0.
    int number = cut == std::string_view::npos ? 0 : std::atoi(std::string(skinKey.substr(cut + 1)).c_str());
    // The clamp keeps the index inside the three trims used here. The label below prints the
    // number unclamped, so "eva_5" takes the last trim but reads "E5".
    Color trim = palette::kSkinTrim[static_cast<std::size_t>(std::clamp(number, 0, 2))];
    float d = std::min(r.width, r.height) * 0.9f;
    Rect disc{r.x + (r.width - d) / 2, r.y + (r.height - d) / 2, d, d};
    out.push_back({UiCommand::Kind::Circle, disc, faded(trim, alpha)});
    out.push_back({UiCommand::Kind::Circle, inset(disc, d * 0.12f), faded(palette::characterLook(who).main, alpha)});
    addGlyph(out, disc, upperInitial(who) + std::to_string(number), faded(palette::kIconInk, alpha), 0.4f);
}

// The settings' toggles: a symbol of the setting, struck through when it is off.
struct SettingLook {
    std::string_view key;
    const char* glyph;
    bool on;
};
// Both states of a setting share one glyph; `on` alone decides the disc's colour and whether the
// bar is drawn.
constexpr SettingLook kSettingLooks[] = {
    {"icon_music_on", "\u266B", true},      {"icon_music_off", "\u266B", false},
    {"icon_sound_on", "\u266A", true},      {"icon_sound_off", "\u266A", false},
    {"icon_vibration_on", "\u2248", true},  {"icon_vibration_off", "\u2248", false},
};

void addSettingIcon(std::vector<UiCommand>& out, Rect r, const SettingLook& look, float alpha) {
    addBadge(out, r, look.on ? palette::kSettingOn : palette::kSettingOff, look.glyph, palette::kIconInk, alpha);
    if (look.on) return;
    float d = std::min(r.width, r.height) * 0.9f;
    // The bar is as wide as the badge's disc and 12% as thick. Starting 6% above the middle
    // centres it, and a radius of half its height rounds the ends.
    Rect bar{r.x + (r.width - d) / 2, r.y + r.height / 2 - d * 0.06f, d, d * 0.12f};
    out.push_back({UiCommand::Kind::Rect, bar, faded(palette::kBarRed, alpha), bar.height / 2});
}

// A daily task's icon: a symbol of what it counts.
struct TaskLook {
    std::string_view key;
    const char* glyph;
};
// Looked up only in addSprite's fallback, where a match replaces the initial but the disc still
// takes its colour from the key's hash.
constexpr TaskLook kTaskLooks[] = {
    {"TaskSkillUsed", "\u2726"},  {"TaskUltimateSkillUsed", "\u2605"}, {"TaskEnemyStunned", "\u26A1"},
    {"TaskPlayGame", "\u2691"},   {"TaskFinishFirst", "1"},            {"TaskFinishMinimum2nd", "2"},
    {"TaskDefeatBoss", "\u2620"}, {"TaskDoWallRun", "\u21C4"},         {"TaskLevelUp", "\u25B2"},
};

// The countdown chest: a wooden box with a gold band and lock; open, its lid stands raised over
// a glowing inside.
void addChest(std::vector<UiCommand>& out, Rect r, bool open, float alpha) {
    // `y` is the seam between lid and body, and everything else is placed from it. In a square of
    // 100 the body is 80 by 42 with its top at 48, and the lid is 23.1 high.
    const float w = r.width * 0.8f, h = r.height * 0.42f, x = r.x + (r.width - w) / 2, y = r.y + r.height * 0.48f;
    const float lid = h * 0.55f;
    if (open) {
        // The glow reaches half a lid height above and below the seam. The body is pushed later
        // and covers the lower half, so the light seems to come from inside.
        out.push_back({UiCommand::Kind::Rect, {x + w * 0.04f, y - lid * 0.5f, w * 0.92f, lid}, faded(palette::kChestGlow, alpha), 8});
        out.push_back({UiCommand::Kind::Rect, {x, y - lid * 2.1f, w, lid}, faded(palette::kChestWood, alpha), 10});
        out.push_back({UiCommand::Kind::Rect, {x, y - lid * 1.35f, w, lid * 0.18f}, faded(palette::kChestBand, alpha)});
    } else {
        // The lid runs 6 units past the seam so that the body, drawn over it, leaves no gap at the
        // rounded corners.
        out.push_back({UiCommand::Kind::Rect, {x, y - lid, w, lid + 6}, faded(palette::kChestWood, alpha), 10});
        out.push_back({UiCommand::Kind::Rect, {x, y - lid * 0.2f, w, lid * 0.18f}, faded(palette::kChestBand, alpha)});
    }
    out.push_back({UiCommand::Kind::Rect, {x, y, w, h}, faded(palette::kChestWood, alpha), 6});
    out.push_back({UiCommand::Kind::Rect, {x, y + h * 0.12f, w, h * 0.14f}, faded(palette::kChestBand, alpha)});
    const float lock = w * 0.14f;
    // Pushed last because the lock straddles the seam, a quarter of it above and the rest over the
    // body.
    out.push_back({UiCommand::Kind::Rect, {x + (w - lock) / 2, y - lock * 0.3f, lock, lock * 1.2f},
                   faded(palette::kChestBand, alpha), 4});
}

// A sprite drawn by its key, all from the game's palette: a dog tag (a rounded metal plate with
// a hole and the tag's initial), a runner's or the boss's badge in its colour with its initial,
// a skill's badge, the shield, obstacle and full-inventory badges, a skin's badge, the settings'
// on/off icons, the two coins, the store's selected and unselected tab marks, or for any other key
// an emblem (a disc coloured by the key with its initial).
void addSprite(std::vector<UiCommand>& out, Rect r, const std::string& key, Color tint, float alpha) {
    // Keys are tried from here down and the first match returns, so a new special key has to be
    // handled before the hash fallback at the end. Of all the looks, only the dog tag and that
    // fallback use `tint`; the others bring their own colours.
    if (startsWith(key, "dogtag_")) {
        Rect tag = inset(r, std::min(r.width, r.height) * 0.08f);
        out.push_back({UiCommand::Kind::Rect, tag, faded(tint, alpha), tag.width * 0.3f});
        float hole = tag.width * 0.16f;
        out.push_back({UiCommand::Kind::Circle, {tag.x + tag.width / 2 - hole / 2, tag.y + hole * 0.6f, hole, hole},
                       faded(palette::kLetterbox, alpha * 0.6f)});
        std::string name = key.substr(7);
        UiCommand label{UiCommand::Kind::Text, {tag.x, tag.y + tag.height * 0.3f, tag.width, tag.height * 0.6f},
                        faded(palette::kFinishDark, alpha)};
        label.text = name.empty() ? "?" : name.substr(0, 1);
        label.fontSize = tag.width * 0.45f;
        label.align = engine::TextAlign::Center;
        label.bold = true;
        out.push_back(std::move(label));
        return;
    }
    for (std::string_view prefix : {"icon_character_", "icon_ultimate_"})
        if (startsWith(key, prefix)) {
            // The boss is caught before characterLook is asked. "yakuza" keeps the colour looked
            // up under its own key but shows the initial of "taiga".
            std::string_view who = std::string_view(key).substr(prefix.size());
            Color color = who == "boss" ? palette::kBossTrim : palette::characterLook(who).main;
            addBadge(out, r, color, upperInitial(who == "yakuza" ? "taiga" : who), palette::kIconInk, alpha);
            return;
        }
    if (startsWith(key, "icon_skin_")) return addSkinBadge(out, r, std::string_view(key).substr(10), alpha);
    for (const auto& look : kSettingLooks)
        if (key == look.key) return addSettingIcon(out, r, look, alpha);
    if (key == "icon_coin_silver") return addBadge(out, r, palette::kCoinSilver, "S", palette::kIconInk, alpha);
    if (key == "icon_coin_premium") return addBadge(out, r, palette::kCoinPremium, "\u25C6", palette::kIconInk, alpha);
    if (key == "icon_tab_selected") return addBadge(out, r, palette::kTabSelected, "\u2714", palette::kIconInk, alpha);
    if (key == "icon_tab_unselected") {
        float d = std::min(r.width, r.height) * 0.6f;
        Rect ring{r.x + (r.width - d) / 2, r.y + (r.height - d) / 2, d, d};
        out.push_back({UiCommand::Kind::Circle, ring, faded(palette::kTabUnselected, alpha)});
        out.push_back({UiCommand::Kind::Circle, inset(ring, d * 0.18f), faded(palette::scaled(palette::kTabUnselected, 0.3f), alpha)});
        return;
    }
    if (startsWith(key, "SkillIcon_")) {
        std::string_view skill = std::string_view(key).substr(10);
        for (const auto& look : kSkillLooks)
            if (skill == look.key) return addBadge(out, r, look.color, look.glyph, palette::kIconInk, alpha);
        // A skill missing from the table also ends here, so no "SkillIcon_" key reaches the hashed
        // emblem.
        return addBadge(out, r, palette::kIconEmpty, "", palette::kIconInk, alpha * 0.6f);  // an empty slot
    }
    if (key == "SilverCoinIcon") return addBadge(out, r, palette::kCoinSilver, "S", palette::kIconInk, alpha);
    if (key == "PremiumCoinIcon") return addBadge(out, r, palette::kCoinPremium, "\u25C6", palette::kIconInk, alpha);
    if (key == "chest_closed" || key == "chest_open") return addChest(out, r, key == "chest_open", alpha);
    if (key == "icon_shield") return addBadge(out, r, palette::kShieldIcon, "\u2B22", palette::kIconInk, alpha);
    if (key == "icon_hit_obstacle") return addBadge(out, r, palette::kBarRed, "\u25B2", palette::kBarWhite, alpha);
    if (key == "icon_skill_block") return addBadge(out, r, palette::kIconEmpty, "\u2716", palette::kBarRed, alpha);
    std::uint32_t h = hashOf(key);
    // Each channel takes one byte of the hash and maps it to 0.35 to 0.95: a byte of 0 gives 0.35
    // and 255 gives 0.95. That keeps the disc from coming out black or pure white.
    Color hue{0.35f + 0.6f * ((h >> 0) & 0xFF) / 255.0f, 0.35f + 0.6f * ((h >> 8) & 0xFF) / 255.0f,
              0.35f + 0.6f * ((h >> 16) & 0xFF) / 255.0f, 1};
    std::string glyph = upperInitial(key);
    for (const auto& look : kTaskLooks)
        if (key == look.key) glyph = look.glyph;
    addBadge(out, r, palette::mix(hue, tint, 0.25f), glyph, palette::kSpriteMark, alpha);
}

// An icon under a number (a cooldown counting down over it) steps back, so the number reads.
bool underText(const engine::UiNode& node) {
    // Only siblings are compared: an active one with enabled, non-empty text whose rectangle
    // contains the icon's centre, edges included. Overlap away from the centre does not count.
    const engine::SceneObject* parent = node.object->parent();
    if (!parent) return false;
    const Rect& r = node.canvasRect;
    float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    for (const engine::SceneObject* sibling : parent->children()) {
        if (sibling == node.object || !sibling->activeInHierarchy()) continue;
        auto* text = sibling->getComponent<engine::Text>();
        auto* rect = sibling->getComponent<engine::UiRect>();
        if (!text || !text->enabled() || text->text.empty() || !rect) continue;
        Rect t = rect->canvasRect();
        if (cx >= t.x && cx <= t.x + t.width && cy >= t.y && cy <= t.y + t.height) return true;
    }
    return false;
}

// A slider's image child is its handle: it rides on the slider's value (the tracker's runner
// icons along the course).
Rect asHandle(const engine::UiNode& node) {
    Rect r = node.canvasRect;
    const engine::SceneObject* parent = node.object->parent();
    auto* slider = parent ? parent->getComponent<engine::Slider>() : nullptr;
    auto* parentRect = parent ? parent->getComponent<engine::UiRect>() : nullptr;
    if (!slider || !parentRect) return r;
    // canvasRect is absolute and rect.x is the offset within the parent, so their difference is
    // the parent's left edge. With 350 and 50 the track starts at 300; on a track 400 wide, a
    // value of 0.25 centres a handle 40 wide on 400, so its x becomes 380. The handle's own
    // laid-out x drops out.
    float trackX = r.x - node.rect->rect.x;  // the slider's left edge, in canvas units
    float width = parentRect->rect.width;
    r.x = trackX + width * slider->normalizedValue() - r.width / 2;
    return r;
}

// The control a finger or the mouse holds down now, if any.
const engine::Selectable* heldControl(engine::World& world, const std::vector<engine::UiNode>& nodes) {
    // Only the first pointer counts, so a second finger does not show another control as pressed.
    // The hit test runs on the same nodes that are about to be drawn. What it hits may be a part
    // of a control, such as its label, which is why controlFor is asked for the control itself.
    auto* input = world.findSystem<engine::InputSystem>();
    if (!input || input->pointers().empty()) return nullptr;
    auto canvas = engine::screenToCanvas(input->pointers().front().position, input->screenSize());
    const auto* hit = engine::UiTree::hitTest(nodes, canvas);
    return hit ? engine::UiTree::controlFor(hit->object) : nullptr;
}

void addImage(std::vector<UiCommand>& out, const engine::UiNode& node, const engine::Image& image, float alpha,
              const engine::Selectable* held, double time) {
    // An image that is a particle effect's (the ready ultimate's glow) shows while the effect
    // plays, pulsing.
    if (auto* effect = node.object->getComponent<engine::ParticleEffect>()) {
        if (!effect->isPlaying()) return;
        // The factor swings between 0.5 and 1, a little under once a second, so the glow never
        // vanishes while the effect plays.
        alpha *= 0.75f + 0.25f * static_cast<float>(std::sin(time * 6.0));
    }
    Rect r = asHandle(node);
    Color color = image.color;
    float radius = cornerOf(node);
    if (auto* control = node.object->getComponent<engine::Selectable>()) {
        // Disabled is tested before held, so a finger resting on a disabled control does not make
        // it look pressed.
        if (!control->isInteractive()) {  // disabled: greyed and darker, still solid over the scene
            color = palette::disabled(color);
        } else if (control == held) {  // pressed: darker and pushed in
            color = palette::scaled(color, 0.78f);
            // Shrinks the plate and the icon together, as both are laid out from `r` below. This
            // branch also skips the lip, which adds to the pushed-in look.
            r = inset(r, 3);
        } else if (node.object->getComponent<engine::Button>()) {
            // A lip under a raised button.
            out.push_back({UiCommand::Kind::Rect, {r.x, r.y + 6, r.width, r.height}, faded(palette::scaled(color, 0.55f), alpha),
                           radius});
        }
    }
    if (!image.sprite.empty()) {
        // A button keeps its plate; its icon sits on it.
        bool button = node.object->getComponent<engine::Button>() != nullptr;
        // A button's image colour goes to its plate and the icon gets a white tint; without a
        // button the colour itself becomes the tint. A button with a fully transparent colour
        // loses the plate but keeps its icon.
        if (button && color.a > 0) out.push_back({UiCommand::Kind::Rect, r, faded(color, alpha), radius});
        // Comes after the plate was pushed, so only the icon fades behind the number and the
        // button stays solid.
        if (underText(node)) alpha *= 0.2f;
        Rect icon = button ? inset(r, std::min(r.width, r.height) * 0.1f) : r;
        addSprite(out, filledPart(icon, image), image.sprite, button ? Color{1, 1, 1, 1} : color, alpha);
        return;
    }
    if (color.a <= 0) return;
    out.push_back({UiCommand::Kind::Rect, filledPart(r, image), faded(color, alpha), radius});
}

void addSlider(std::vector<UiCommand>& out, Rect r, const engine::Slider& slider, float alpha) {
    // The track is 30% of the control's height but at least 8 units, so a flat slider stays
    // visible. At a height of 60 the track is 18 and the knob 54.
    float h = std::max(8.0f, r.height * 0.3f);
    Rect track{r.x, r.y + (r.height - h) / 2, r.width, h};
    out.push_back({UiCommand::Kind::Rect, track, faded({0.22f, 0.24f, 0.32f, 1}, alpha), h / 2});
    float v = slider.normalizedValue();
    out.push_back({UiCommand::Kind::Rect, {track.x, track.y, track.width * v, h}, faded({0.98f, 0.55f, 0.15f, 1}, alpha),
                   h / 2});
    float k = r.height * 0.9f;
    // The knob is centred on the value, so at 0 and 1 half of it hangs over the end of the track.
    out.push_back({UiCommand::Kind::Circle, {r.x + r.width * v - k / 2, r.y + (r.height - k) / 2, k, k},
                   faded({0.95f, 0.95f, 0.97f, 1}, alpha)});
}

void addToggle(std::vector<UiCommand>& out, Rect r, const engine::Toggle& toggle, float alpha) {
    // The pill sits at the right edge of the rectangle and its height is capped at 48, which makes
    // it 86.4 wide at most.
    float h = std::min(r.height, 48.0f), w = h * 1.8f;
    Rect pill{r.x + r.width - w, r.y + (r.height - h) / 2, w, h};
    Color on{0.98f, 0.55f, 0.15f, 1}, off{0.30f, 0.32f, 0.40f, 1};
    out.push_back({UiCommand::Kind::Rect, pill, faded(toggle.isOn() ? on : off, alpha), h / 2});
    float k = h * 0.8f;
    // The knob is 0.8 of the height with a margin of 0.1 on each side, so its left edge in the on
    // position is 0.9 of the height back from the right end.
    float x = toggle.isOn() ? pill.x + w - h * 0.9f : pill.x + h * 0.1f;
    out.push_back({UiCommand::Kind::Circle, {x, pill.y + h * 0.1f, k, k}, faded({1, 1, 1, 1}, alpha)});
}

bool editedText(const engine::SceneObject& o, const engine::Text& text) {
    // The search starts at the parent and the nearest input field decides. Other texts under the
    // same field, or any under a field without focus, get no caret.
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent())
        if (auto* field = p->getComponent<engine::InputField>())
            return field->isFocused() && field->textComponent.get() == &text;
    return false;
}
}  // namespace

std::string shownText(const std::string& text) {
    std::string out = text;
    // The search resumes where the erased piece began, so copies that follow each other directly
    // are removed too. The loop relies on the suffix not being empty; an empty one would be found
    // forever.
    for (auto at = out.find(engine::InputField::kShownSuffix); at != std::string::npos;
         at = out.find(engine::InputField::kShownSuffix, at))
        out.erase(at, engine::InputField::kShownSuffix.size());
    return out;
}

void LogLines::add(std::string line) {
    // An empty line would match at any position in asLines and raise its count without consuming
    // text.
    if (line.empty()) return;
    lines_.push_back(std::move(line));
    // One line comes in per call, so dropping one is enough to keep the limit.
    if (lines_.size() > kKept) lines_.pop_front();
}

// Compares the end of `text` with the kept lines, newest first, as if they had been joined without
// separators. For lines "a1", "b2", "c3" and the text "a1b2c3", `end` goes 6, 4, 2, 0 and all
// three match, giving one line each as far as kShown allows.
std::optional<std::string> LogLines::asLines(std::string_view text) const {
    std::size_t end = text.size(), matched = 0;
    for (auto line = lines_.rbegin(); line != lines_.rend() && end > 0; ++line, ++matched) {
        // The length is checked first because `end` is unsigned and the subtraction would wrap for
        // a longer line.
        if (line->size() > end || text.substr(end - line->size(), line->size()) != *line) break;
        end -= line->size();
    }
    // Text left over at the front may be lines already dropped from the store, so it is accepted
    // once three lines have matched. With fewer, the match could be chance: "xxb2c3" matches two,
    // leaves "xx" and is refused.
    if (matched == 0 || (end > 0 && matched < 3)) return std::nullopt;
    std::string out;
    // Starts at the oldest line to show. `matched` cannot exceed the number of kept lines, so the
    // subtraction does not wrap.
    for (std::size_t i = lines_.size() - std::min(matched, kShown); i < lines_.size(); ++i) {
        if (!out.empty()) out += '\n';
        out += lines_[i];
    }
    return out;
}

// Appends to `out` without clearing it, so the caller decides what lies beneath the interface.
// `log` may be null, in which case texts are shown as they are.
void gatherUi(engine::World& world, double time, std::vector<UiCommand>& out, const LogLines* log) {
    auto nodes = engine::UiTree::collect(world);
    const engine::Selectable* held = heldControl(world, nodes);
    // The caret is lit for the first 0.55 s of each second.
    bool caretOn = std::fmod(time, 1.0) < 0.55;
    for (const auto& node : nodes) {
        float alpha = node.groups.alpha;
        // Skips nodes too faint to see. They remain in the list that heldControl searched above.
        if (alpha <= 0.003f) continue;
        const engine::SceneObject& o = *node.object;
        if (auto* image = o.getComponent<engine::Image>(); image && image->enabled()) addImage(out, node, *image, alpha, held, time);
        if (auto* slider = o.getComponent<engine::Slider>()) addSlider(out, node.canvasRect, *slider, alpha);
        if (auto* toggle = o.getComponent<engine::Toggle>()) addToggle(out, node.canvasRect, *toggle, alpha);
        if (auto* text = o.getComponent<engine::Text>(); text && text->enabled()) {
            bool caret = editedText(o, *text);
            std::string shown = shownText(text->text);
            // An empty field being edited still gets its command, since the caret has to appear
            // with no text beside it.
            if (shown.empty() && !caret) continue;
            if (auto lines = log ? log->asLines(shown) : std::nullopt) shown = std::move(*lines);
            UiCommand c{UiCommand::Kind::Text, node.canvasRect, faded(text->color, alpha)};
            c.text = std::move(shown);
            c.fontSize = text->fontSize;
            c.align = text->alignment;
            c.wrap = text->wrap;
            c.caret = caret && caretOn;
            c.bold = text->fontSize >= 60;
            out.push_back(std::move(c));
        }
    }
    // Touch markers under the fingers, as the gesture system asks.
    if (auto* input = world.findSystem<engine::InputSystem>(); input && input->gestures().showTouchMarkers)
        for (const auto& p : input->pointers()) {
            auto at = engine::screenToCanvas(p.position, input->screenSize());
            // Centres a disc 72 wide on the finger. Coming after the node loop, the markers lie on
            // top of the interface.
            out.push_back({UiCommand::Kind::Circle, {at.x - 36, at.y - 36, 72, 72}, palette::kTouchMarker});
        }
}

void addPlate(std::vector<UiCommand>& out, engine::Vec2 at, const std::string& text, const std::string& dogtag) {
    if (text.empty()) return;
    // The width follows the length in bytes, not measured text: "Eva" gives 91, and from 20 bytes
    // on it stays at 380. The text itself is not shortened.
    float w = 40 + 17.0f * static_cast<float>(std::min<std::size_t>(text.size(), 20)), h = 44;
    // `at` is the middle of the plate's bottom edge, so the plate stands above the point it is
    // given.
    Rect r{at.x - w / 2, at.y - h, w, h};
    out.push_back({UiCommand::Kind::Rect, r, palette::kPlateBack, h / 2});
    // The tag hangs left of the plate with a gap of 2.2 units, and is 57.2 high against the
    // plate's 44, so it sticks out 6.6 above and below.
    if (!dogtag.empty()) addSprite(out, {r.x - h * 0.9f, r.y - h * 0.15f, h * 0.85f, h * 1.3f}, dogtag, palette::kPlateTag, 1);
    UiCommand label{UiCommand::Kind::Text, r, palette::kPlateText};
    label.text = text;
    label.fontSize = 28;
    label.align = engine::TextAlign::Center;
    label.bold = true;
    out.push_back(std::move(label));
}

}  // namespace dv::render
