#pragma once
// Our store's confirmation sheet, drawn by the game over everything but a full-screen ad: a panel
// rising from the bottom with the store's name, the product's name and price, and BUY / CANCEL.
// After BUY it says the payment is being processed, then shows the outcome ("Purchased",
// "Cancelled", "Payment failed", "Pending") with OK, which the store closes after a moment if
// the player does not. It catches every press while shown; the back key is CANCEL while the
// player chooses, and OK once the outcome shows.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace MyGame {

class StoreSheet : public engine::Component {
public:
    // The outcome texts, by their string-table keys.
    static constexpr const char* kPurchased = "store.purchased";
    static constexpr const char* kCancelled = "store.cancelled";
    static constexpr const char* kFailed = "store.failed";
    static constexpr const char* kPending = "store.pending";

    // A hidden sheet under `parent`: `onBuy` and `onCancel` for the player's choice, `onDone` for
    // OK after the outcome.
    static StoreSheet& Create(engine::GameObject& parent, std::function<void()> onBuy,
                              std::function<void()> onCancel, std::function<void()> onDone);

    void ShowOffer(const std::string& productNameKey, const std::string& price);
    void ShowPaying();
    void ShowOutcome(const char* outcomeKey);
    void Hide();
    bool shown() const;
    bool choosing() const { return shown() && phase_ == Phase::Choosing; }
    engine::Button* buyButton() const { return buy_.get(); }
    engine::Button* cancelButton() const { return cancel_.get(); }
    engine::Text* statusText() const { return status_.get(); }

    void Update() override;

private:
    enum class Phase { Choosing, Paying, Outcome };
    Phase phase_ = Phase::Choosing;
    std::function<void()> onBuy_, onCancel_, onDone_;
    engine::Ref<engine::Text> product_, price_, status_;
    engine::Ref<engine::Button> buy_, cancel_, ok_;
};

}  // namespace MyGame
