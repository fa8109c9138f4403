#pragma once
// A row of tab buttons of which one is selected: the selected tab's picture is tinted
// `activeColor`, the others `inactiveColor`, and each tab's page (if it has one) is shown only
// while its tab is selected. A click on a tab selects it; every selection, the same tab again
// included, raises onSelected so the owner refills what the tab shows. A hidden tab (a feature
// switched off) cannot be selected.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Button;
class GameObject;

class TabGroup : public Component {
public:
    Color activeColor = Color::White();
    Color inactiveColor{0.5f, 0.5f, 0.5f, 1};
    Event<int> onSelected;

    // The tab's index. Its button's clicks select it from now on.
    int Add(Button& button, GameObject* page = nullptr);
    // False (and nothing changes) for an index out of range or a hidden tab.
    bool Select(int index);
    int selected() const { return selected_; }
    int count() const { return static_cast<int>(tabs_.size()); }
    // Hides or shows a tab's button; hiding the selected tab leaves no tab selected.
    void SetTabVisible(int index, bool visible);
    bool IsTabVisible(int index) const;
    bool WantsUpdate() const override { return false; }

private:
    struct Tab {
        Ref<Button> button;
        Ref<GameObject> page;
    };
    void Tint(const Tab& tab, bool active) const;
    std::vector<Tab> tabs_;
    int selected_ = -1;
};

}  // namespace engine
