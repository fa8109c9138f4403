#pragma once
// The sorting layers units and their pieces draw on, by the names the renderer knows.
#include "engine/render/Renderable.h"

enum class SortingLayerID { Character = 0, UI = 1, Background = 2, Foreground = 3 };

class MySortingLayer {
public:
    static constexpr const char* Get(SortingLayerID id) {
        switch (id) {
            case SortingLayerID::Character:
                return "Character";
            case SortingLayerID::UI:
                return "UI";
            case SortingLayerID::Background:
                return "Background";
            case SortingLayerID::Foreground:
                return "Foreground";
        }
        return "Character";
    }
    static void SetSortingLayer(engine::Renderable& renderer, SortingLayerID id, int order) {
        renderer.SetSortingLayer(Get(id));
        renderer.sortingOrder = order;
    }
    // Units lower on the screen draw in front: (100 - y) x 10, truncated toward zero.
    static constexpr int OrderForY(float y) { return static_cast<int>((100.0f - y) * 10.0f); }
    // Just in front of the units standing at height y (a truck on their row, an ice block).
    static void SetInFrontOf(engine::Renderable& renderer, float y) {
        SetSortingLayer(renderer, SortingLayerID::Character, OrderForY(y) + 1);
    }
};
