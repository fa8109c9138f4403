#pragma once
// Base of every object the registry tracks while it lives. Emitting adds it to `all` (in order of
// registration); killing takes it out. The list holds handles, so an object destroyed by other
// means is simply no longer listed.
#include <functional>
#include <type_traits>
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
    // `live` as a T, or none: what dynamic_cast answers, but a kind that names itself (`LiveKind`
    // itself, and a static `kLiveKind` whose address its constructor puts in liveKind_, as the
    // units do) is told by one comparison. The units' searches walk every live object at every
    // task start. A class derived from such a kind inherits its name and is cast as before.
    template <class T>
    static T* As(ILiveContent* live) {
        if constexpr (requires { requires std::is_same_v<typename T::LiveKind, T>; })
            return live && live->liveKind_ == &T::kLiveKind ? static_cast<T*>(live) : nullptr;
        else
            return dynamic_cast<T*>(live);
    }
    template <class T>
    static std::vector<T*> GetAll(const std::function<bool(T&)>& condition = {},
                                  const engine::GameObject* original = nullptr) {
        std::vector<T*> out;
        for (const auto& ref : all)
            if (ILiveContent* live = ref.get())
                if (T* t = As<T>(live))
                    if ((!condition || condition(*t)) && (!original || live->_original.get() == original))
                        out.push_back(t);
        return out;
    }
    // How many live T meet `condition`, counted in place (no list is built).
    template <class T, class Condition>
    static size_t Count(Condition condition) {
        size_t n = 0;
        for (const auto& ref : all)
            if (T* t = As<T>(ref.get()); t && condition(*t)) ++n;
        return n;
    }
    static void KillEverything();

    static inline std::vector<engine::Ref<ILiveContent>> all;

protected:
    const void* liveKind_ = nullptr;  // see As
    // Takes the object out of `all`; false when it was not listed.
    bool RemoveFromAll();

private:
    friend class Content;
    engine::Ref<engine::GameObject> _original;
    bool live_ = false;
};

}  // namespace Vestrel::GameCore
