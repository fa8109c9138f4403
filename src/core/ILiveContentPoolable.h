#pragma once
// A tracked object that lives in a pool: units, projectiles, effects, slots, list cells. Killing
// it runs its clean-up and hands it back to its pool at once, inactive, to be handed out again;
// it is never freed in between. Because the object lives on, a plain Ref<T> to it stays valid:
// keep a ContentRef<T> where a killed object must read as none.
//
// Also the keeper of the four query lists that units search, with one change event each, and of
// the scene-wide sweep KillEverything (scene clean-up and unload call it).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ILiveContent.h"
#include "core/QueryID.h"
#include "engine/core/Event.h"

class ILiveContentPoolable : public Vestrel::GameCore::ILiveContent {
public:
    bool isQuery = false;
    std::vector<QueryID> queryIndexs;
    bool autoKill = false;
    float liveTime = 0;              // seconds of game time; ignored unless above 0
    engine::Event<> OnSpawnEvent;    // one-shot: run when initialised, then cleared
    engine::Event<> OnDespawnEvent;  // one-shot: run when killed, then cleared

    ~ILiveContentPoolable() override;

    void Initialize() override;
    void Kill() override;
    virtual void OnSpawn();
    virtual void OnAutoDestroy();
    virtual void OnDespawn() {}
    // Kills the object and destroys it for good (units consumed by a merge).
    void DestroyObj();

    // Counts hand-outs and returns; a ContentRef taken before either reads as none.
    uint32_t emission() const { return emission_; }
    bool InPool() const { return inPool_; }

    static void InitAll();
    static void KillEverything();
    template <class T>
    static std::vector<T*> GetAll(QueryID id) {
        std::vector<T*> out;
        AppendAll(id, out);
        return out;
    }
    template <class T>
    static std::vector<T*> GetAll(const std::vector<QueryID>& ids) {
        std::vector<T*> out;
        for (QueryID id : ids) AppendAll(id, out);
        return out;
    }
    static engine::EventToken AddListener(QueryID id, std::function<void()> action);
    static void RemoveListener(QueryID id, engine::EventToken token);
    // Further sweeps run by KillEverything after its own (other registries, tests).
    static void RegisterSweep(std::function<void()> sweep);

    static inline std::array<std::vector<engine::Ref<ILiveContentPoolable>>,
                             static_cast<size_t>(QueryID::Max)>
        queryContent;
    static inline std::vector<engine::Event<>> OnContentChanged =
        std::vector<engine::Event<>>(static_cast<size_t>(QueryID::Max));

protected:
    void BaseKill();

private:
    friend class Vestrel::GameCore::Content;
    friend class Vestrel::GameCore::ContentPoolable;
    template <class T>
    static void AppendAll(QueryID id, std::vector<T*>& out) {
        if (!ValidQuery(id)) return;
        for (const auto& ref : queryContent[static_cast<size_t>(id)])
            if (T* t = As<T>(ref.get())) out.push_back(t);
    }
    static bool ValidQuery(QueryID id) { return static_cast<int>(id) >= 0 && id < QueryID::Max; }
    static void RaiseChanged(QueryID id);
    void StartLiveTime();
    void LeaveQueries();

    engine::Ref<Vestrel::GameCore::Content> pool_;  // the registry whose pool takes it back
    size_t templateIndex_ = 0;
    uint32_t emission_ = 0;
    bool inPool_ = false;
    bool destroying_ = false;
    static inline std::vector<std::function<void()>> sweeps_;
};
