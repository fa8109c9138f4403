#include "engine/ui/UiFactory.h"

#include "engine/ui/Canvas.h"

namespace engine {

GameObject& UiFactory::CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject& root = GameObject::Create(name, parent);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return root;
}

GameObject& UiFactory::CreateElement(const std::string& name, GameObject& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<RectTransform>();
    return go;
}

GameObject& UiFactory::CreateElement(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                                     Vec2 size) {
    GameObject& go = CreateElement(name, parent);
    go.GetComponent<RectTransform>()->Anchor(anchor, position, size);
    return go;
}

GameObject& UiFactory::CreateStretched(const std::string& name, GameObject& parent, float inset) {
    GameObject& go = CreateElement(name, parent);
    go.GetComponent<RectTransform>()->Stretch(inset, inset, inset, inset);
    return go;
}

}  // namespace engine
