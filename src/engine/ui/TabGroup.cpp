#include "engine/ui/TabGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine {

int TabGroup::Add(Button& button, GameObject* page) {
    const int index = count();
    tabs_.push_back({&button, page});
    button.onClick.Add([this, index] { Select(index); }, this);
    Tint(tabs_.back(), false);
    if (page) page->SetActive(false);
    return index;
}

bool TabGroup::Select(int index) {
    if (index < 0 || index >= count() || !IsTabVisible(index)) return false;
    selected_ = index;
    for (int i = 0; i < count(); ++i) {
        Tint(tabs_[i], i == index);
        if (GameObject* page = tabs_[i].page.get()) page->SetActive(i == index);
    }
    onSelected.Invoke(index);
    return true;
}

void TabGroup::SetTabVisible(int index, bool visible) {
    if (index < 0 || index >= count()) return;
    if (Button* button = tabs_[index].button.get()) button->gameObject().SetActive(visible);
    if (!visible && selected_ == index) {
        selected_ = -1;
        if (GameObject* page = tabs_[index].page.get()) page->SetActive(false);
    }
}

bool TabGroup::IsTabVisible(int index) const {
    if (index < 0 || index >= count()) return false;
    const Button* button = tabs_[index].button.get();
    return button && button->gameObject().activeSelf();
}

void TabGroup::Tint(const Tab& tab, bool active) const {
    if (const Button* button = tab.button.get())
        if (auto* graphic = button->gameObject().GetComponent<Graphic>())
            graphic->color = active ? activeColor : inactiveColor;
}

}  // namespace engine
