// Buying the hero pack end to end: the game in this process, headless, on a profile at level 6
// (the offers show from level 5), driven by an input script: the offer opens the pack at its
// catalogue price, BUY opens our store's sheet, and the sheet's BUY pays; the unit stands on the
// board and in the saved formation, the receipt is kept as granted. CANCEL on the sheet buys
// nothing and leaves the offer open.
#include <filesystem>
#include <fstream>

#include "ScriptedRun.h"
#include "app/Game.h"
#include "battle/GameScene.h"
#include "engine/platform/PersistentData.h"
#include "profile/DataPersistent.h"
#include "services/LocalStore.h"
#include "services/StoreReceiptFormat.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupManager.h"

namespace fs = std::filesystem;

namespace {

struct HeroPackRun : BattleFixture {
    const ScratchFolder scratch{"ml-e2e-hero-pack"};
    const fs::path& dir = scratch.path;

    struct Result {
        std::int32_t packs = 0;
        size_t placed = 0;
        std::string price;  // the pack's BUY as the player saw it
        bool packOpen = false;
        std::vector<MyGame::StoreReceipt> receipts;
    };

    Result Play(const std::string& name, const std::string& script) {
        const fs::path run = dir / name;
        fs::create_directories(run / "data");
        std::ofstream(run / "script.txt") << script;
        // The profile the run starts on: level 6.
        engine::PersistentData::SetFolder(run / "data");
        User::Instance().ResetForTests();
        User::Instance().Init();
        User::Instance().Set(ItemID::PlayingLevel, 5);
        const CommandLine options = ScriptedRun(run, "script.txt", 9);
        std::optional<size_t> had;
        Result result;
        Game::Run(options, "merge-legion", [&] {
            GameScene* scene = GameScene::main();
            if (!had && scene && scene->ready()) had = User::Instance().doiHinh().quanIDs.size();
            auto* popups =
                Korvel::Core::PopupManager::HasInstance() ? Korvel::Core::PopupManager::Instance() : nullptr;
            auto* pack = popups
                             ? dynamic_cast<PopupInAppBuyUnit*>(popups->GetPopup(PopupID::PopupInAppBuyUnit))
                             : nullptr;
            result.packOpen = pack && pack->shown();
            if (result.packOpen && pack->priceTxt) result.price = pack->priceTxt->text;
            if (MyGame::LocalStore::HasInstance())
                result.receipts = MyGame::LocalStore::Instance()->receipts();
            return true;
        });
        result.packs = User::Instance()[ItemID::pack_buy_unit];
        result.placed = User::Instance().doiHinh().quanIDs.size() - had.value_or(0);
        return result;
    }
};

// The melee offer, the pack's BUY and the sheet's two buttons, on the 540 x 960 screen.
constexpr const char* kOffer = "4.0 tap 58 771\n";
constexpr const char* kPackBuy = "5.0 tap 270 677\n";

}  // namespace

TEST_F(HeroPackRun, TheSheetsBuyPlacesTheUnitAndItsCancelBuysNothing) {
    const Result bought = Play("bought", std::string(kOffer) + kPackBuy + "6.0 tap 390 866\n");
    EXPECT_EQ(bought.packs, 1);
    EXPECT_EQ(bought.placed, 1u) << "the pack's unit";
    EXPECT_FALSE(bought.packOpen) << "the pack closes once granted";
    ASSERT_EQ(bought.receipts.size(), 1u);
    EXPECT_EQ(bought.receipts[0].state, MyGame::StoreReceipt::State::Granted);
    EXPECT_EQ(bought.receipts[0].productId, "merge_legion.hero_pack");

    const Result cancelled = Play("cancelled", std::string(kOffer) + kPackBuy + "6.0 tap 150 866\n");
    EXPECT_EQ(cancelled.packs, 0);
    EXPECT_EQ(cancelled.placed, 0u);
    EXPECT_TRUE(cancelled.packOpen) << "the offer stands";
    EXPECT_EQ(cancelled.price, "BUY $0.99");
    EXPECT_TRUE(cancelled.receipts.empty());
}
