#pragma once
// How the layers below the interface open popups. The popup manager, which sits above them, fills
// the two hooks when it exists; until then (and in tests without one) a request logs one plain line
// and opens nothing, so the game plays on without the screen it asked for.
//
//     PopupDoor::Open(PopupID::PopupShop);                                  // a popup that takes nothing
//     PopupDoor::Open(SpinRequest{.isWin = isWin, .reward = reward});      // one that takes its data
//     PopupDoor::Notice("RETRY", "Video Ads not available");
//     PopupDoor::NoticeOf("common.retry", "notice.video_unavailable");   // in the player's language
//
// A popup that takes data is opened only with its request struct, which carries the popup's id:
// opening one by its bare id does not compile (it would show its last showing's data), nor does a
// request for the wrong popup. Opening a popup sets the board to GameState::Popup; that is the
// popup's own business, not the caller's.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/PopupID.h"

enum class ItemID : std::int32_t;
class CharacterData;

// The lucky spin after a battle: won or lost, and the battle's gold reward.
struct SpinRequest {
    static constexpr PopupID id = PopupID::PopupSpin;
    bool isWin = false;
    std::int32_t reward = 0;
};

// The celebration of a unit tier a merge has made for the first time.
struct NewCharacterRequest {
    static constexpr PopupID id = PopupID::PopupNewCharacter;
    ItemID hero;
};

// The unit pack, offering the unit the pressed offer button shows.
struct InAppBuyUnitRequest {
    static constexpr PopupID id = PopupID::PopupInAppBuyUnit;
    const CharacterData* unit = nullptr;
};

// A popup that takes nothing from its opener.
struct PlainPopup {
    // Every popup that takes something, which a bare id must not open (the hero screens over the
    // roster are opened by the roster itself, with their hero).
    static constexpr bool TakesData(PopupID id) {
        return id == SpinRequest::id || id == NewCharacterRequest::id || id == InAppBuyUnitRequest::id ||
               id == PopupID::PopupNotice || id == PopupID::PopupComingSoon ||
               id == PopupID::PopupUpLevelHero || id == PopupID::PopupEvolve ||
               id == PopupID::PopupEvovleDone;
    }
    // Refuses at compile time an id whose popup takes data (open it with its request, or Notice).
    consteval PlainPopup(PopupID popup) : id(popup) {
        if (TakesData(popup)) ThisPopupTakesARequestStruct();
    }
    PopupID id;

private:
    static void ThisPopupTakesARequestStruct() {}  // not constexpr: reached, it stops the compile
};

using PopupRequest = std::variant<PlainPopup, SpinRequest, NewCharacterRequest, InAppBuyUnitRequest>;

class PopupDoor {
public:
    using Opener = std::function<void(const PopupRequest& request)>;
    using NoticeOpener = std::function<void(std::string_view title, std::string_view content)>;

    static inline Opener open;
    static inline NoticeOpener notice;

    static void Open(PlainPopup popup) { Send(popup); }
    static void Open(const SpinRequest& request) { Send(request); }
    static void Open(const NewCharacterRequest& request) { Send(request); }
    static void Open(const InAppBuyUnitRequest& request) { Send(request); }
    // The notice popup with a title and a text, dismissed by its close button.
    static void Notice(std::string_view title, std::string_view content);
    // The same with the string table's texts of two keys, the content's "{0}"... filled with `args`.
    static void NoticeOf(std::string_view titleKey, std::string_view contentKey,
                         const std::vector<std::string>& args = {});

    // The popup a request opens.
    static PopupID IdOf(const PopupRequest& request);

private:
    static void Send(const PopupRequest& request);
};
