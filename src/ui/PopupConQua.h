#pragma once
// The chest: the battle screen opens it when the player taps the flying chest or the chest box it
// lands as. It offers the chest's gold (drawn when the chest appeared) for a rewarded video, paid
// in as many instalments as the chest had coins. Closing without claiming leaves the chest on the
// screen to be opened again; once claimed, the chest and its box go when the popup closes.
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupConQua : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Text> goldTxt;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::RectTransform> iconGold;
    std::int32_t gold = 0;
    std::int32_t randomIndex = 0;
    bool isCalim = false;  // the reward has been claimed

    static void BuildTemplate(engine::GameObject& root);

    void OnShow() override;
    void Close() override;
    void OnClaim();
};
