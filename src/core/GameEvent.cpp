#include "core/GameEvent.h"

namespace {
// Applies f to every event of the hub; keep this list in step with the header.
template <class F>
void ForEachEvent(F&& f) {
    f(GameEvent::OnMouseDown);
    f(GameEvent::OnMouseMove);
    f(GameEvent::OnMouseUp);
    f(GameEvent::OnGameStateChanged);
    f(GameEvent::OnItemChanged);
    f(GameEvent::OnCharacterDie);
    f(GameEvent::OnDoiHinhChanged);
    f(GameEvent::OnStartGame);
    f(GameEvent::OnEndGame);
    f(GameEvent::OnCharacterPlayerDie);
    f(GameEvent::OnCharacterEnemyDie);
    f(GameEvent::OnMerge);
    f(GameEvent::OnGameSpriteChanged);
    f(GameEvent::OnPopupChanged);
    f(GameEvent::OnSoloWin);
    f(GameEvent::OnUpLevelHero);
    f(GameEvent::OnUnlockHero);
    f(GameEvent::OnChangeUsingHero);
    f(GameEvent::OnUpStarHero);
    f(GameEvent::OnChangeShowingHero);
    f(GameEvent::OnEvolveChanged);
    f(GameEvent::OnInitController);
    f(GameEvent::OnShowTutUI);
    f(GameEvent::OnClickTutUI);
    f(GameEvent::OnMoveUnitTut);
    f(GameEvent::OnchangeUsingSkill);
    f(GameEvent::OnUnlockSkillByAds);
    f(GameEvent::OnKillICE);
    f(GameEvent::OnUserBonusLevelChangedDoiHinh);
    f(GameEvent::OnClickMergeline);
    f(GameEvent::OnCardNotice);
    f(GameEvent::OnCollectionNotice);
    f(GameEvent::OnShopNotice);
}
}  // namespace

void GameEvent::ClearDelegates() {
    ForEachEvent([](auto& e) { e.Clear(); });
}

size_t GameEvent::ListenerCount() {
    size_t n = 0;
    ForEachEvent([&](const auto& e) { n += e.Count(); });
    return n;
}
