// Fade groups through the hierarchy, buttons, sliders, toggles and input fields.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace dv::engine;

TEST(FadeGroupTree, OpacityMultipliesFlagsCombineUntilAGroupIgnoresItsParents) {
    World w;
    auto& outer = w.createObject("outer");
    auto& outerGroup = outer.addComponent<FadeGroup>(0.5f);
    auto& plain = w.createObject("plain", &outer);  // no group: passes state through
    auto& inner = w.createObject("inner", &plain);
    auto& innerGroup = inner.addComponent<FadeGroup>(0.5f);
    auto& leaf = w.createObject("leaf", &inner);

    // 0.5 from outer times 0.5 from inner; the object without a group between them changes
    // nothing.
    EXPECT_FLOAT_EQ(UiTree::groupState(&leaf).alpha, 0.25f);
    EXPECT_FLOAT_EQ(innerGroup.effectiveAlpha(), 0.25f);

    outerGroup.interactable = false;
    EXPECT_FALSE(UiTree::groupState(&leaf).interactable);
    EXPECT_TRUE(UiTree::groupState(&leaf).blocksInput);
    // Ignoring the parents cuts off only their flags, so outer's interactable = false no longer
    // reaches the leaf.
    innerGroup.ignoreParentGroups = true;
    EXPECT_TRUE(UiTree::groupState(&leaf).interactable);
    EXPECT_FLOAT_EQ(UiTree::groupState(&leaf).alpha, 0.25f);  // opacity still multiplies
    // The parents count again, and outer is still not interactable. The leaf can therefore turn
    // interactable below only because the disabled group is skipped, which also leaves inner's 0.5
    // as the whole opacity.
    innerGroup.ignoreParentGroups = false;
    outerGroup.setEnabled(false);  // a disabled group has no effect
    EXPECT_TRUE(UiTree::groupState(&leaf).interactable);
    EXPECT_FLOAT_EQ(UiTree::groupState(&leaf).alpha, 0.5f);
}

// These cases call click directly, without a pointer. That is why blocksInput, which matters for
// hit testing, does not stop it. No tick runs either, so a group must refuse clicks as soon as
// hide is called.
TEST(ButtonClick, RunsHandlersOnlyWhenNothingForbidsIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& panel, FadeGroup& group, Button& button)> setup;
        bool clicks;
    };
    const Case cases[] = {
        {"plain", [](SceneObject&, FadeGroup&, Button&) {}, true},
        {"button not interactable", [](SceneObject&, FadeGroup&, Button& b) { b.interactable = false; },
         false},
        {"enclosing group not interactable",
         [](SceneObject&, FadeGroup& g, Button&) { g.interactable = false; }, false},
        {"enclosing group hidden", [](SceneObject&, FadeGroup& g, Button&) { g.hide(0.4f); }, false},
        {"group only stops blocking", [](SceneObject&, FadeGroup& g, Button&) { g.blocksInput = false; },
         true},
        {"panel inactive", [](SceneObject& p, FadeGroup&, Button&) { p.setActive(false); }, false},
        {"component disabled", [](SceneObject&, FadeGroup&, Button& b) { b.setEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        World w;
        auto& panel = w.createObject("panel");
        auto& group = panel.addComponent<FadeGroup>();
        auto& obj = w.createObject("button", &panel);
        auto& button = obj.addComponent<Button>();
        int clicks = 0;
        button.onClick.add([&] { ++clicks; });
        c.setup(panel, group, button);
        // The return value and the handler count are checked separately: click has to report
        // truthfully whether it ran the handlers.
        EXPECT_EQ(button.click(), c.clicks) << c.name;
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    }
}

TEST(ButtonClick, HandlersAddedAndRemovedByIdAlsoWhileClicking) {
    World w;
    auto& button = w.createObject("b").addComponent<Button>();
    std::vector<int> ran;
    // Declared ahead of the first handler, which captures it by reference; the real id is known
    // only after the second add below.
    HandlerId second = 0;
    button.onClick.add([&] {
        ran.push_back(1);
        button.onClick.remove(second);                  // removed mid-click: skipped this time
        // Every click adds one more of these. The second click runs 1 and the 3 added by the first
        // click, while its own new 3 waits, hence {1, 3}.
        button.onClick.add([&] { ran.push_back(3); });  // added mid-click: next time
    });
    second = button.onClick.add([&] { ran.push_back(2); });
    button.click();
    EXPECT_EQ(ran, std::vector<int>{1});
    // The id went with the removal during the click, so removing it again reports false.
    EXPECT_FALSE(button.onClick.remove(second));
    ran.clear();
    button.click();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(ButtonClick, AHandlerMayDestroyTheButtonsObject) {
    World w;
    auto& obj = w.createObject("b");
    auto& button = obj.addComponent<Button>();
    int after = 0;
    // This destroys the button and its handler list while click is still going through that list.
    // The click has to stop there without running the next handler, and obj and button must not be
    // used afterwards.
    button.onClick.add([&] { w.destroy(obj); });  // outside a tick: gone at once
    button.onClick.add([&] { ++after; });
    button.click();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(w.find("b"), nullptr);
}

TEST(SliderValue, ClampsRoundsAndNotifiesOnlyOnChange) {
    World w;
    auto& s = w.createObject("s").addComponent<Slider>(0.0f, 200.0f, 50.0f);
    std::vector<float> seen;
    s.onValueChanged.add([&](float v) { seen.push_back(v); });
    s.setValue(50);
    s.setValue(500);
    s.setValue(-3);
    s.setValueWithoutNotify(100);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);
    s.wholeNumbers = true;
    s.setValue(12.6f);
    s.setRange(20, 40);  // the value moves into the new range
    // Setting 50 again is silent, 500 is cut to 200 and -3 to 0, the 100 is set without notice,
    // 12.6 rounds to 13, and the new range lifts 13 to 20.
    EXPECT_EQ(seen, (std::vector<float>{200, 0, 13, 20}));
}

TEST(ToggleValue, FlipsOnPressAndNotifies) {
    World w;
    auto& t = w.createObject("t").addComponent<Toggle>(false);
    std::vector<bool> seen;
    t.onValueChanged.add([&](bool on) { seen.push_back(on); });
    t.pointerClick();
    // The press before has already switched it on, so this changes nothing and adds no entry to
    // seen.
    t.setIsOn(true);
    t.pointerClick();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(InputFieldText, ShownTextCarriesTrailingZeroWidthSpace) {
    World w;
    auto& label = w.createObject("label").addComponent<Text>();
    auto& field = w.createObject("field").addComponent<InputField>();
    field.textComponent = &label;
    field.setText("Ahmet6");
    EXPECT_EQ(field.text(), "Ahmet6");
    EXPECT_EQ(label.text, "Ahmet6\u200B");
    // The count is in characters, 6 + 1, although the zero-width space alone takes three bytes in
    // UTF-8.
    EXPECT_EQ(utf8Length(label.text), 7u);  // one character more than typed
    EXPECT_EQ(field.shownText(), label.text);
}

TEST(InputFieldText, LimitCountsCharactersAndEditingFollowsFocus) {
    World w;
    auto& field = w.createObject("field").addComponent<InputField>();
    field.characterLimit = 4;
    std::vector<std::string> changes, ends;
    field.onValueChanged.add([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.add([&](const std::string& s) { ends.push_back(s); });

    field.typeText("x");  // not focused: ignored
    EXPECT_EQ(field.text(), "");
    field.focus();
    EXPECT_EQ(InputField::focused(w), &field);
    field.typeText("ğü");
    field.typeText("\n\t");  // control characters are dropped
    // "ğü" has used two of the four places, so only "şç" still fits and the rest is dropped.
    field.typeText("şçöx");  // cut at four characters, not four bytes
    EXPECT_EQ(field.text(), "ğüşç");
    field.typeText("a");  // full: no change, no notification
    field.backspace();    // removes a whole two-byte character
    EXPECT_EQ(field.text(), "ğüş");
    field.endEdit();
    EXPECT_EQ(InputField::focused(w), nullptr);
    // There are three entries because the ignored "x", the control characters and the "a" typed
    // into the full field left the text unchanged.
    EXPECT_EQ(changes, (std::vector<std::string>{"ğü", "ğüşç", "ğüş"}));
    EXPECT_EQ(ends, std::vector<std::string>{"ğüş"});

    // A field that is not interactable refuses the focus, and with it any typing.
    field.interactable = false;
    field.focus();
    EXPECT_EQ(InputField::focused(w), nullptr);
}

TEST(Utf8, MalformedBytesAreDropped) {
    // 0xC3 needs a continuation byte and "(" is not one, so the lead byte goes and the bracket
    // stays. The final 0xE2 0x82 lacks its third byte and goes as a whole.
    EXPECT_EQ(utf8Printable("a\xC3(b\xE2\x82"), "a(b");
    EXPECT_EQ(utf8Printable("\xC0\xAF"), "");  // overlong '/'
    // U+200B is invisible but well formed, so it is kept; only broken sequences and control
    // characters are removed.
    EXPECT_EQ(utf8Printable("\xE2\x80\x8B"), "\u200B");
    EXPECT_EQ(utf8Prefix("ğüş", 2), "ğü");
    EXPECT_EQ(utf8DropLast("aş"), "a");
}
