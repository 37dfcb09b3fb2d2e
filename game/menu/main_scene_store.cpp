// MainSceneUI and the store: opening and closing it, its three sections, the section icons and
// the grid layout each section copies into the item grid. The store's own work is asked through
// MenuHooks (CustomizeManager).
#include "engine/animation/animator.h"
#include "engine/milestones.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/menu/menu_hooks.h"

namespace {
using dv::engine::FadeGroup;

constexpr float kStore = 0.5f;
constexpr float kSectionIn = 0.3f;
// With these values a new page starts to appear at 0.35 s and is full at 0.65 s, while the old one
// fades until 0.5 s, so the two overlap for 0.15 s.
constexpr float kSectionDelay = 0.35f;
// Kept just below kSectionDelay, so the grid has its new layout before the incoming page begins to
// show.
constexpr float kScrollWait = 0.32f;
constexpr float kInfoFade = 0.3f;

void fade(const dv::engine::Ref<FadeGroup>& ref, float alpha, float seconds, float delay = 0) {
    if (auto* f = ref.get()) f->fadeTo(alpha, seconds, delay);
}
void flags(const dv::engine::Ref<FadeGroup>& ref, bool on) {
    if (auto* f = ref.get()) f->setFlags(on);
}
// An unset reference counts as fully transparent, so the "already shown" checks in
// CustomizeSectionChange let the change go ahead.
float opacity(const dv::engine::Ref<FadeGroup>& ref) {
    auto* f = ref.get();
    return f ? f->alpha() : 0.0f;
}
void crossFade(const MainMenuUIContainer& c, const char* state) {
    if (auto* camera = c.cameraAnim.get()) camera->crossFade(state, kStore);
}
}  // namespace

// The two pages take turns: the main page leaves during the first 0.5 s, and the store waits that
// long before it fades in. Without a container the page name and the milestone are still set, but
// no section is opened.
void MainSceneUI::openStore() {
    auto* c = ui();
    if (c) {
        if (auto* f = c->mainFade.get()) f->hide(kStore);
        if (auto* f = c->customizeFade.get()) f->show(kStore, kStore);
        crossFade(*c, "Customize_Entrance");
        fade(c->dogtagFade, 0, kStore, kStore);
    }
    currentPage = "customize";
    CustomizeSectionChange("character");
    world().system<dv::engine::Milestones>().announce("store-open");  // a moment screenshots wait for
}

void MainSceneUI::closeStore() {
    auto* c = ui();
    auto& hooks = world().system<dv::game::MenuHooks>();
    if (c) {
        if (auto* f = c->mainFade.get()) f->show(kStore, kStore);
        if (auto* f = c->customizeFade.get()) f->hide(kStore);
        crossFade(*c, "Customize_Exit");
    }
    // Called before the menu's dog tag starts its delayed fade back in. The hooks stand outside
    // the container checks, so the store's own work is done even when there is no interface to
    // fade.
    hooks.UpdateDogTag();
    if (c) {
        fade(c->dogtagFade, 1, kStore, kStore);
        fade(c->customizeDogTagFade, 0, kStore);
    }
    // The dog-tag section removes the spawned characters, so leaving the store from there needs
    // this call to put the selected one back.
    hooks.SpawnSelectedCharacter();
    currentPage = "main";
}

// Without a container nothing happens at all: no hook is called and no click is played.
void MainSceneUI::CustomizeSectionChange(std::string newCategory) {
    auto* c = ui();
    if (!c) return;
    auto& hooks = world().system<dv::game::MenuHooks>();
    auto hideSkinBack = [c] {
        if (auto* o = c->customizeSkinGoBack.get()) o->setActive(false);
    };
    if (newCategory == "character") {
        if (opacity(c->characterPageFade) != 0) return;  // already shown: nothing, no click
        hooks.GenerateItemsUI("character");
        hooks.SpawnSelectedCharacter();
        hideSkinBack();
        fade(c->skinSelectionFade, 0, kStore);
        fade(c->customizeDogTagFade, 0, kStore);
        fade(c->characterPageFade, 1, kSectionIn, kSectionDelay);
        // Flags change at once while the fades take time: the incoming page has its flags on
        // during its 0.35 s delay, and the outgoing page loses them while it is still visible.
        flags(c->characterPageFade, true);
        flags(c->dogtagPageFade, false);
        fade(c->dogtagPageFade, 0, kStore);
        startRoutine(ChangeScrollVisualSettings("character"));
        UpdateButtonIcon("character");
    } else if (newCategory == "skin") {
        hooks.GenerateItemsUI("character-skin");
        hooks.SpawnSelectedCharacter();
        hideSkinBack();
        fade(c->skinSelectionFade, 1, kStore);
        fade(c->customizeDogTagFade, 0, kStore);
        // Skins borrow the character layout. ChangeScrollVisualSettings knows only "character" and
        // "dogtag", so passing "skin" would leave the grid as it was.
        startRoutine(ChangeScrollVisualSettings("character"));
        UpdateButtonIcon("skin");
    } else if (newCategory == "dogtag") {
        // Returning here also skips RemovePreviousInformation, so the description and buttons on
        // show stay as they are.
        if (opacity(c->dogtagPageFade) != 0) return;
        hooks.GenerateDogTagUI();
        hooks.RemoveSpawnedCharacters();
        hooks.CleanCurrentItem();
        hideSkinBack();
        fade(c->characterPageFade, 0, kStore);
        fade(c->skinSelectionFade, 0, kStore);
        fade(c->dogtagPageFade, 1, kSectionIn, kSectionDelay);
        fade(c->customizeDogTagFade, 1, kSectionIn, kSectionDelay);
        flags(c->dogtagPageFade, true);
        flags(c->characterPageFade, false);
        startRoutine(ChangeScrollVisualSettings("dogtag"));
        UpdateButtonIcon("dogtag");
    }
    // Any other category changes no section, but still clears and clicks.
    RemovePreviousInformation();
    PlayTickSound();
}

// The setting type is taken by value because the routine reads it after the wait, when a caller's
// string could already be gone. The container is likewise looked up only after the wait.
dv::engine::Routine MainSceneUI::ChangeScrollVisualSettings(std::string settingType) {
    co_await dv::engine::wait(kScrollWait);
    auto* c = ui();
    if (!c) co_return;
    // Any other setting type gives null, and the grid is then left unchanged.
    const dv::engine::GridLayout* from = settingType == "character" ? c->characterScrollSettings.get()
                                         : settingType == "dogtag"  ? c->dogtagScrollSettings.get()
                                                                    : nullptr;
    auto* to = c->uiScrollSettings.get();
    if (!from || !to) co_return;
    // Only these four settings are copied; anything else on the item grid keeps its own value.
    to->cellSize = from->cellSize;
    to->padding = from->padding;
    to->constraint = from->constraint;
    to->constraintCount = from->constraintCount;
}

void MainSceneUI::UpdateButtonIcon(std::string selectedCategory) {
    auto* c = ui();
    if (!c) return;
    // The order here must match the numbers chosen for `selected` below: 0 character, 1 skin, 2
    // animation, 3 dog tag.
    dv::engine::Image* icons[] = {c->characterIconImage.get(), c->skinIconImage.get(),
                                  c->animationIconImage.get(), c->dogtagIconImage.get()};
    // Every icon is reset first, so the previous selection needs no remembering and at most one
    // icon ends up highlighted.
    for (auto* icon : icons)
        if (icon) icon->sprite = c->unSelectedCustomizeIcon;
    std::size_t selected = selectedCategory == "skin"        ? 1
                           : selectedCategory == "animation" ? 2
                           : selectedCategory == "dogtag"    ? 3
                                                             : 0;  // "character" and any other name
    if (icons[selected]) icons[selected]->sprite = c->selectedCustomizeIcon;
}

// Clears what the last chosen item left behind, so a new section starts with no price, button or
// description from the old one.
void MainSceneUI::RemovePreviousInformation() {
    auto* c = ui();
    if (!c) return;
    for (auto* f : {&c->buyPremiumFade, &c->buyRegularFade, &c->equippedFade, &c->equipFade,
                    &c->descriptionFade, &c->requireCharacterFade})
        fade(*f, 0, kInfoFade);
    // The fades above run for 0.3 s, so input is cut here at once; otherwise a vanishing buy or
    // equip button could still take a press meant for the new section.
    for (auto* f : {&c->buyPremiumFade, &c->buyRegularFade, &c->equipFade})
        if (auto* g = f->get()) g->blocksInput = false;
    for (auto* b : {&c->buyPremiumButton, &c->buyRegularButton, &c->equipButton})
        if (auto* button = b->get()) button->interactable = false;
    // The texts empty immediately, ahead of the description's fade, so no old wording remains if
    // the panel is shown again.
    if (auto* t = c->description.get()) t->text.clear();
    if (auto* t = c->titleDescription.get()) t->text.clear();
}
