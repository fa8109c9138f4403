#pragma once
// How the layers below the interface open popups. The popup manager, which sits above them, fills
// the two hooks when it exists; until then (and in tests without one) a request logs one plain line
// and opens nothing, so the game plays on without the screen it asked for.
//
//     PopupDoor::Open(PopupID::PopupShop);
//     PopupDoor::Open(PopupID::PopupInAppBuyUnit, &offeredUnit);   // what the popup's SetData takes
//     PopupDoor::Notice("RETRY", "Video Ads not available");
//     PopupDoor::NoticeOf("common.retry", "notice.video_unavailable");   // in the player's language
//
// `data` carries what the caller would hand the popup in its open callback; each popup that takes
// some says what (PopupInAppBuyUnit: const CharacterData*, PopupNewCharacter: ItemID, PopupSpin:
// std::pair<bool, int> of win and reward). Opening a popup sets the board to GameState::Popup; that
// is the popup's own business, not the caller's.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PopupID.h"

class PopupDoor {
public:
    using Opener = std::function<void(PopupID id, const std::any& data)>;
    using NoticeOpener = std::function<void(std::string_view title, std::string_view content)>;

    static inline Opener open;
    static inline NoticeOpener notice;

    static void Open(PopupID id, const std::any& data = {});
    // The notice popup with a title and a text, dismissed by its close button.
    static void Notice(std::string_view title, std::string_view content);
    // The same with the string table's texts of two keys, the content's "{0}"... filled with `args`.
    static void NoticeOf(std::string_view titleKey, std::string_view contentKey,
                         const std::vector<std::string>& args = {});
};
