#pragma once
// A registry of small test templates: two effects (Items), enemy and player units in query lists,
// a live object that is not pooled, and a template with no live part.
#include <gtest/gtest.h>

#include <vector>

#include "app/Session.h"
#include "core/Content.h"
#include "core/ContentPoolable.h"
#include "core/ContentRef.h"
#include "core/Item.h"
#include "data/ItemID.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"

namespace content_test {

using namespace Vestrel::GameCore;
using engine::GameObject;

struct Effect : Taviron::Item {
    int enables = 0, spawns = 0, kills = 0;
    engine::Vec3 enabledAt;
    void OnEnable() override {
        ++enables;
        enabledAt = transform().position();
    }
    void OnSpawn() override {
        ILiveContentPoolable::OnSpawn();
        ++spawns;
    }
    void OnKill() override { ++kills; }
};

struct Unit : ILiveContentPoolable {
    int hp = 0;
};

struct Decor : ILiveContent {};

struct Marker : engine::Component {};

inline std::vector<ContentEntry> TestEntries() {
    auto effect = [](ItemID id, float liveTime) {
        return [id, liveTime](GameObject& go) {
            auto& fx = go.AddComponent<Effect>();
            fx.id = id;
            fx.autoKill = liveTime > 0;
            fx.liveTime = liveTime;
            go.transform().localScale = {2, 2, 1};
        };
    };
    auto unit = [](std::vector<QueryID> lists) {
        return [lists](GameObject& go) {
            auto& u = go.AddComponent<Unit>();
            u.isQuery = true;
            u.queryIndexs = lists;
            u.hp = 100;
        };
    };
    return {
        {{"Fx_Merge", effect(ItemID::Merge_fx, 0)}, "fx/merge"},
        {{}, "a template that was deleted"},
        {{"Fx_Hint", effect(ItemID::CanMerge_fx, 0.5f)}, "fx/hint"},
        {{"Enemy", unit({QueryID::AllEnemy, QueryID::Enemy, QueryID::AllCharacter})}, "units/enemy"},
        {{"Player", unit({QueryID::Player, QueryID::AllCharacter})}, "units/player"},
        {{"Decor", [](GameObject& go) { go.AddComponent<Decor>(); }}, "decor"},
        {{"Marker", [](GameObject& go) { go.AddComponent<Marker>(); }}, "marker"},
    };
}

template <class Registry = ContentPoolable>
struct ContentScene : ::testing::Test {
    Registry* registry = nullptr;

    void SetUp() override {
        Session::Reset();
        engine::SceneManager::Register("Content", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Content");
        registry = &GameObject::Create("Content").AddComponent<Registry>(TestEntries());
    }
    void TearDown() override { Session::Reset(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Frame::Step(1 / 60.f);
    }
};

using PooledScene = ContentScene<ContentPoolable>;

}  // namespace content_test
