#pragma once
// The static event hub: parts of the game announce changes here without knowing who listens.
// Every event lives for the whole process; ClearDelegates, run when a scene unloads, empties every
// listener list so nothing subscribed in one scene hears the next. Events that are never raised
// or have no listener are kept so that nothing has to change when somebody starts using them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/GameState.h"
#include "engine/core/Event.h"
#include "engine/core/Vec3.h"

enum class ItemID : std::int32_t;
enum class CharacterSide;
enum class TutUI : int;
class MainCharacter;

class GameEvent {
public:
    // An event of the hub: it enters the hub's list as it is made, so ClearDelegates reaches every
    // event declared here without a second list to keep in step.
    template <class... Args>
    class Event : public engine::Event<Args...> {
    public:
        Event() {
            Register({[this] { this->Clear(); }, [this] { return this->Count(); }});
        }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
    };

    static inline Event<> OnMouseDown;
    static inline Event<engine::Vec3> OnMouseMove;
    static inline Event<> OnMouseUp;
    static inline Event<GameState> OnGameStateChanged;
    static inline Event<ItemID, int> OnItemChanged;
    static inline Event<CharacterSide> OnCharacterDie;
    static inline Event<> OnDoiHinhChanged;
    static inline Event<> OnStartGame;
    static inline Event<bool> OnEndGame;
    static inline Event<> OnCharacterPlayerDie;
    static inline Event<> OnCharacterEnemyDie;
    static inline Event<MainCharacter*> OnMerge;
    static inline Event<> OnGameSpriteChanged;
    static inline Event<int> OnPopupChanged;
    static inline Event<> OnSoloWin;
    static inline Event<ItemID> OnUpLevelHero;
    static inline Event<ItemID> OnUnlockHero;
    static inline Event<ItemID> OnChangeUsingHero;
    static inline Event<ItemID> OnUpStarHero;
    static inline Event<ItemID> OnChangeShowingHero;
    static inline Event<int, int> OnEvolveChanged;
    static inline Event<ItemID> OnInitController;
    static inline Event<TutUI, bool> OnShowTutUI;
    static inline Event<TutUI> OnClickTutUI;
    static inline Event<> OnMoveUnitTut;
    static inline Event<ItemID> OnchangeUsingSkill;
    static inline Event<> OnUnlockSkillByAds;
    static inline Event<MainCharacter*> OnKillICE;
    static inline Event<> OnUserBonusLevelChangedDoiHinh;
    static inline Event<> OnClickMergeline;
    static inline Event<> OnCardNotice;
    static inline Event<> OnCollectionNotice;
    static inline Event<> OnShopNotice;

    // Removes every listener of every event; the events stay usable.
    static void ClearDelegates();
    // Total listeners over all events (tests and the developer panel).
    static size_t ListenerCount();

private:
    struct Entry {
        std::function<void()> clear;
        std::function<size_t()> count;
    };
    static void Register(Entry entry);
    static std::vector<Entry>& Entries();
};
