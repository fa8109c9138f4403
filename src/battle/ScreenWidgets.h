#pragma once
// The two things every part of the battle screen does to its widgets: show or hide one that may be
// missing (a screen built without it, or gone with its scene), and give a button its one handler.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

struct ScreenWidgets {
    template <class T>
    static void SetShown(const engine::Ref<T>& ref, bool shown) {
        if (T* t = ref.get()) t->gameObject().SetActive(shown);
    }
    static void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
        if (engine::GameObject* object = ref.get()) object->SetActive(shown);
    }

    // Replaces whatever the button did before.
    template <class Handler>
    static void Wire(const engine::Ref<engine::Button>& ref, Handler handler) {
        if (engine::Button* button = ref.get()) {
            button->onClick.Clear();
            button->onClick.Add(handler);
        }
    }
};
