// The collection popup: which rows can be claimed, what a claim pays, and the battle screen's dot.
#include <algorithm>

#include "RewardPopupFixture.h"
#include "battle/GameScene.h"
#include "core/SceneState.h"
#include "profile/CollectionManager.h"
#include "ui/PopupCollection.h"

namespace {
const PopupCollection::Row& RowOf(const PopupCollection& popup, ItemID id) {
    return *std::find_if(popup.rows.begin(), popup.rows.end(),
                         [id](const auto& row) { return row.id == id; });
}
bool DotShown() { return GameScene::main()->noticeCollection->activeSelf(); }
}  // namespace

TEST_F(RewardPopupFixture, ACollectionRewardIsPaidOnceInFivePaymentsAfterItsHeroIsOwned) {
    Collection();
    Step();
    EXPECT_FALSE(DotShown()) << "a new player has nothing to claim";
    User::Instance().UnlockHero(ItemID::Danh_Gan_3);
    Step();
    EXPECT_TRUE(DotShown());

    PopupDoor::Open(PopupID::PopupCollection);
    Run(0.5f);
    auto* popup = Shown<PopupCollection>(PopupID::PopupCollection);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rows.size(), CollectionData::Table().size());
    EXPECT_TRUE(RowOf(*popup, ItemID::Danh_Gan_3).btnClaim->interactable);
    EXPECT_FALSE(RowOf(*popup, ItemID::Danh_Xa_4).btnClaim->interactable) << "hero not owned";
    EXPECT_EQ(RowOf(*popup, ItemID::Danh_Xa_10).txtReward->text, "1M");

    // A locked row pays nothing even when pressed through.
    const int before = Gold();
    popup->Claim(ItemID::Danh_Xa_4);
    Land();
    EXPECT_EQ(Gold(), before);

    std::vector<int> payments;
    const auto token = GameEvent::OnItemChanged.Add([&payments, last = before](ItemID id, int value) mutable {
        if (id != ItemID::Gold) return;
        payments.push_back(value - last);
        last = value;
    });
    RowOf(*popup, ItemID::Danh_Gan_3).btnClaim->onClick.Invoke();
    popup->Claim(ItemID::Danh_Gan_3);  // a second press while the coins fly pays nothing more
    Land();
    GameEvent::OnItemChanged.Remove(token);
    EXPECT_EQ(payments, std::vector<int>(5, 200));
    EXPECT_EQ(Gold(), before + 1000);
    EXPECT_FALSE(DotShown());
    EXPECT_FALSE(RowOf(*popup, ItemID::Danh_Gan_3).btnClaim->gameObject().activeSelf());
    EXPECT_TRUE(RowOf(*popup, ItemID::Danh_Gan_3).unlockObject->activeSelf());

    // Reopened (and after a restart of the collection), the row stays claimed.
    popup->Close();
    Run(0.5f);
    Collection();
    PopupDoor::Open(PopupID::PopupCollection);
    Run(0.5f);
    popup = Shown<PopupCollection>(PopupID::PopupCollection);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(RowOf(*popup, ItemID::Danh_Gan_3).unlockObject->activeSelf());
    EXPECT_FALSE(RowOf(*popup, ItemID::Danh_Gan_3).btnClaim->gameObject().activeSelf());
}

// The rows picture each unit as the board and the buy buttons do: in the winter theme, its winter look.
TEST_F(RewardPopupFixture, CollectionRowsPictureTheUnitsInTheThemesLook) {
    for (const auto theme : {Korvel::Core::Theme::Normal, Korvel::Core::Theme::Noel}) {
        Korvel::Core::SceneState::theme = theme;
        Collection();
        PopupDoor::Open(PopupID::PopupCollection);
        Run(0.5f);
        auto* popup = Shown<PopupCollection>(PopupID::PopupCollection);
        ASSERT_NE(popup, nullptr);
        const std::string look = theme == Korvel::Core::Theme::Noel ? "_skin1" : "";
        EXPECT_EQ(RowOf(*popup, ItemID::Danh_Gan_3).icon->picture,
                  "art/icons/units/Danh_Gan_3" + look + ".svg");
        EXPECT_EQ(RowOf(*popup, ItemID::Danh_Gan_3).iconGold->picture, "art/icons/Gold.svg");
        manager->DisableAllPopup();
        Step();
    }
    Korvel::Core::SceneState::theme = Korvel::Core::Theme::Normal;
}
