// Pointer presses on the interface, keys and text entry through the input system.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace dv::engine;

namespace {

// A half-size screen (960 x 540) over the 1920 x 1080 canvas, one button at canvas
// (100, 100, 200, 100) - screen (50, 50, 100, 50).
struct MenuFixture {
    World world;
    // Members are initialised in the order they are declared, so world has to stay first, panel
    // before buttonObj, and each object before the component added to it.
    InputSystem& input = world.system<InputSystem>();
    SceneObject& panel = createUiObject(world, "panel", nullptr, {0, 0, 1920, 1080});
    FadeGroup& panelGroup = panel.addComponent<FadeGroup>();
    SceneObject& buttonObj = createUiObject(world, "button", &panel, {100, 100, 200, 100});
    Button& button = buttonObj.addComponent<Button>();
    int clicks = 0;

    MenuFixture() {
        // Presses are given in screen pixels and rectangles in canvas units. With this size one
        // pixel is two units, so (75, 75) lands on canvas (150, 150), inside the button's 100..300
        // by 100..200.
        input.setScreenSize({960, 540});
        button.onClick.add([this] { ++clicks; });
    }
    // The tick after each event gives the press and the release a frame of their own, and a click
    // is counted only once the second tick has run.
    void press(Vec2 down, Vec2 up) {
        input.pointerDown(1, down);
        world.tick(0.02);
        input.pointerUp(1, up);
        world.tick(0.02);
    }
    // The rectangle is in canvas units and the object is a root, not a child of panel. The group
    // starts at opacity 0 but still blocks, and it is returned so that a case can change its
    // flags.
    FadeGroup& overlay(Rect r, int sortOrder = 0) {
        auto& o = createUiObject(world, "overlay", nullptr, r);
        o.getComponent<UiRect>()->sortOrder = sortOrder;
        return o.addComponent<FadeGroup>(0.0f);
    }
};

}  // namespace

TEST(PointerPress, ClicksTheTopmostInteractiveButtonUnlessSomethingCoversIt) {
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> setup;
        Vec2 up;
        int clicks;
    };
    const Vec2 on{75, 75};
    const Case cases[] = {
        {"plain press", [](MenuFixture&) {}, on, 1},
        {"released off the button", [](MenuFixture&) {}, {300, 300}, 0},
        {"not interactable", [](MenuFixture& f) { f.button.interactable = false; }, on, 0},
        {"panel not interactable", [](MenuFixture& f) { f.panelGroup.interactable = false; }, on, 0},
        {"blocking overlay on top",
         [](MenuFixture& f) {
             // Both roots have sort order 0, so the overlay created later lies on top and takes
             // the press, although it is invisible.
             f.overlay({0, 0, 1920, 1080});
         },
         on, 0},
        {"overlay that does not block",
         [](MenuFixture& f) {
             f.overlay({0, 0, 1920, 1080}).blocksInput = false;
         },
         on, 1},
        {"overlay hidden",
         [](MenuFixture& f) {
             // The whole press takes 0.04 s, far less than the 0.4 s given to hide, so the overlay
             // has to stop blocking without waiting for that time to pass.
             f.overlay({0, 0, 1920, 1080}).hide(0.4f);
         },
         on, 1},
        {"overlay elsewhere",
         [](MenuFixture& f) {
             f.overlay({1000, 0, 900, 1080});
         },
         on, 1},
        {"overlay below by sort order",
         [](MenuFixture& f) {
             // The overlay is still the newer root, but 2 against 1 puts the panel above it: sort
             // order counts before creation order.
             f.panel.getComponent<UiRect>()->sortOrder = 2;
             f.overlay({0, 0, 1920, 1080}, 1);
         },
         on, 1},
        {"a label over the button",
         [](MenuFixture& f) {
             createUiObject(f.world, "label", &f.buttonObj, {0, 0, 200, 100}).addComponent<Text>("Play");
         },
         on, 1},
        {"an icon inside the button",
         [](MenuFixture& f) {
             // Unlike the label, an image catches the press itself. The click still counts because
             // the control is looked up from the icon through its parents.
             createUiObject(f.world, "icon", &f.buttonObj, {0, 0, 200, 100}).addComponent<Image>("i");
         },
         on, 1},
    };
    for (const auto& c : cases) {
        MenuFixture f;
        c.setup(f);
        f.press({75, 75}, c.up);
        EXPECT_EQ(f.clicks, c.clicks) << c.name;
    }
}

TEST(PointerPress, AClickHandlerCanStartFadesDuringInputDispatch) {
    MenuFixture f;
    auto& page = createUiObject(f.world, "page", nullptr, {}).addComponent<FadeGroup>(0.0f, false, false);
    f.button.onClick.add([&] { page.show(0.4f); });
    // The handler runs inside the tick that delivers the release, so show changes a group while
    // input is still being handled.
    f.press({75, 75}, {75, 75});
    EXPECT_TRUE(page.interactable);
    // 25 ticks of 0.02 s make 0.5 s, enough for the 0.4 s fade to finish.
    for (int i = 0; i < 25; ++i) f.world.tick(0.02);
    EXPECT_TRUE(page.isOpen());
}

TEST(PointerPress, SlidersFollowTheDrag) {
    MenuFixture f;
    auto& obj = createUiObject(f.world, "volume", &f.panel, {400, 400, 1000, 50});
    auto& slider = obj.addComponent<Slider>(0.0f, 10.0f, 0.0f);
    // The slider covers canvas x 400..1400, which is screen 200..700. Screen x 325 is 125 of 500
    // pixels along, so the range 0..10 gives 2.5.
    f.input.pointerDown(1, {200 + 125, 210});  // a quarter along (screen x 200..700)
    f.world.tick(0.02);
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // x 900 is outside the slider's rectangle, yet the move still reaches it: the touch that began
    // on the slider keeps driving it.
    f.input.pointerMove(1, {900, 210});  // beyond the end: clamped
    f.world.tick(0.02);
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

TEST(Keys, EscapeIsTheBackKeyForTheComingTickAndBoundKeysClick) {
    MenuFixture f;
    f.input.bindKey(Key::Space, f.button);
    std::vector<Key> heard;
    f.input.onKeyDown.add([&](Key k) { heard.push_back(k); });

    f.input.keyDown(Key::Escape);
    f.world.tick(0.02);
    EXPECT_TRUE(f.world.app().backKeyDown());
    f.world.tick(0.02);
    EXPECT_FALSE(f.world.app().backKeyDown());

    f.input.keyDown(Key::Space);
    f.world.tick(0.02);
    // The click comes with the key going down; the key has not been released yet.
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.input.keyHeld(Key::Space));
    f.button.interactable = false;
    f.input.keyUp(Key::Space);
    f.input.keyDown(Key::Space);  // a bound key obeys the button's state like a finger
    f.world.tick(0.02);
    EXPECT_EQ(f.clicks, 1);
    // Listeners hear the second Space too, although the disabled button refused it. The binding
    // does not filter what onKeyDown reports.
    EXPECT_EQ(heard, (std::vector<Key>{Key::Escape, Key::Space, Key::Space}));
}

TEST(Keys, AnEditedFieldTakesTextAndKeys) {
    MenuFixture f;
    auto& fieldObj = createUiObject(f.world, "nickname", &f.panel, {600, 100, 600, 100});
    auto& field = fieldObj.addComponent<InputField>();
    auto& shown = createUiObject(f.world, "shown", &fieldObj, {0, 0, 600, 100}).addComponent<Text>();
    field.textComponent = &shown;
    f.input.bindKey(Key::Space, f.button);
    std::vector<std::string> ended;
    field.onEndEdit.add([&](const std::string& s) { ended.push_back(s); });

    // Canvas (600, 100, 600, 100) is screen (300, 50, 300, 50), so this presses the middle of the
    // field.
    f.press({450, 75}, {450, 75});  // screen position of the field
    ASSERT_TRUE(field.isFocused());
    f.input.textInput("Ayşe ");
    f.input.keyDown(Key::Space);  // the space arrives as text; the bound button stays quiet
    f.input.textInput("K");
    // Text and keys wait for the same tick and must be handled in the order they came: Backspace
    // has to follow the "K" to remove it and leave "Ayşe ".
    f.input.keyDown(Key::Backspace);
    f.input.keyDown(Key::Left);  // no swipe while typing
    f.world.tick(0.02);
    EXPECT_EQ(field.text(), "Ayşe ");
    EXPECT_EQ(shown.text, "Ayşe \u200B");
    EXPECT_EQ(f.clicks, 0);

    f.input.keyDown(Key::Escape);  // closes the keyboard, not the page
    f.world.tick(0.02);
    // The focused field uses up the Escape, so the application sees no back key in this tick.
    EXPECT_FALSE(f.world.app().backKeyDown());
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ayşe "});

    f.press({450, 75}, {450, 75});
    // The "!" is still waiting when the next press goes down. It has to reach the field before
    // that press takes the focus away, or the ended text would lack it.
    f.input.textInput("!");
    f.press({75, 75}, {75, 75});  // a press elsewhere ends the edit, and still clicks
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.back(), "Ayşe !");
    EXPECT_EQ(f.clicks, 1);
}
