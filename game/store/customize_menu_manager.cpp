/*
 * Switches the tabs by going through all of them on each selection, so the previous tab needs no
 * separate step; an empty reference is skipped.
 */
#include "game/store/customize_menu_manager.h"

namespace {
void setActive(const dv::engine::Ref<dv::engine::SceneObject>& o, bool on) {
    if (auto* object = o.get()) object->setActive(on);
}
}  // namespace

void CustomizeMenuManager::select(int index) {
    selected_ = index;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const Tab& tab = tabs[static_cast<std::size_t>(i)];
        setActive(tab.on, i == index);
        setActive(tab.list, i == index);
        setActive(tab.off, i != index);
    }
}
