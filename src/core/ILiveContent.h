#pragma once
// Base of every object the registry tracks while it lives. Emitting adds it to `all` (in order of
// registration); killing takes it out. The list holds handles, so an object destroyed by other
// means is simply no longer listed.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Vestrel::GameCore {

class Content;
class ContentPoolable;

class ILiveContent : public engine::Component {
public:
    ~ILiveContent() override;

    virtual void Kill();
    virtual void Initialize() {}
    virtual void OnKill() {}

    // The model of the template this object was made from; none for an object not emitted.
    const engine::Ref<engine::GameObject>& original() const { return _original; }
    bool IsLive() const { return live_; }

    static void Add(ILiveContent& clone);
    template <class T>
    static std::vector<T*> GetAll(const std::function<bool(T&)>& condition = {},
                                  const engine::GameObject* original = nullptr) {
        std::vector<T*> out;
        for (const auto& ref : all)
            if (ILiveContent* live = ref.get())
                if (T* t = dynamic_cast<T*>(live))
                    if ((!condition || condition(*t)) && (!original || live->_original.get() == original))
                        out.push_back(t);
        return out;
    }
    // How many live T meet `condition`, counted in place (no list is built).
    template <class T, class Condition>
    static size_t Count(Condition condition) {
        size_t n = 0;
        for (const auto& ref : all)
            if (T* t = dynamic_cast<T*>(ref.get()); t && condition(*t)) ++n;
        return n;
    }
    static void KillEverything();

    static inline std::vector<engine::Ref<ILiveContent>> all;

protected:
    // Takes the object out of `all`; false when it was not listed.
    bool RemoveFromAll();

private:
    friend class Content;
    engine::Ref<engine::GameObject> _original;
    bool live_ = false;
};

}  // namespace Vestrel::GameCore
