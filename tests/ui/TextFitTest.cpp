// Every label of every screen fits its box, on the three screen shapes and in both languages:
// shrunk where it must be, never spilling out of its box, and never showing a bare key.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "battle/BoardCheck.h"
#include "battle/Loader.h"
#include "core/Language.h"
#include "data/CharacterDataManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "profile/BuyManager.h"
#include "support/LanguageScope.h"
#include "ui/PopupCard.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/RewardLayout.h"

namespace {

// ShownLabels lays the interface out and gathers its labels, and ExpectEveryLabelFits judges each
// of them. The tests only have to bring a screen up and pass a description of it, which goes into
// each failure message.
struct TextFit : PopupFixture {
    // Every label shown, in the battle scene and over it.
    static std::vector<engine::Text*> ShownLabels() {
        // Laid out first, because the fit is judged against the box the layout gives a label.
        engine::Canvas::LayoutAndDraw(nullptr);
        std::vector<engine::Text*> labels;
        // With no active scene only the persistent one is searched. Both searches fill the same
        // vector, so battle labels and popup labels are checked together.
        if (engine::Scene* scene = engine::SceneManager::ActiveScene()) scene->FindObjectsOfType(labels);
        engine::SceneManager::Persistent().FindObjectsOfType(labels);
        return labels;
    }
    static void ExpectEveryLabelFits(const std::string& where) {
        int checked = 0;
        for (engine::Text* label : ShownLabels()) {
            if (!label->isActiveAndEnabled()) continue;
            const engine::Text::Fit fit = label->FitAsLaidOut();
            if (label->text.empty()) continue;
            // Counts only active labels with text, so a screen whose labels are all blank fails at
            // the end just like a screen without labels.
            ++checked;
            EXPECT_TRUE(fit.fits) << where << ": \"" << label->text << "\" (" << label->gameObject().name
                                  << ") spills out of its box";
            // A label with no key has nothing to be compared with. For one with a key, text equal
            // to the key means the lookup found no translation.
            if (!label->Key().empty()) {
                EXPECT_NE(label->text, label->Key()) << where << ": a key with no text in the table";
            }
        }
        // Without this, a screen that showed nothing would pass, as the loop would have had
        // nothing to check.
        EXPECT_GT(checked, 0) << where << ": no label shown";
    }
};

}  // namespace

// Each row of the table opens one screen and names the popup that must then be up. The loops run
// every row for each shape and language. The checks are EXPECTs, so one bad label does not hide
// the failures after it.
TEST_F(TextFit, EveryScreenFitsItsLabelsOnEveryShapeInBothLanguages) {
    // Points into the manager's list, which must not be empty or change while the test runs, since
    // the unit offer's lambda keeps this pointer.
    const CharacterData* unit = &CharacterDataManager::Instance().meelesMergerOrder.back();
    const struct {
        const char* name;
        std::function<void()> open;
        std::optional<PopupID> shows;  // the popup the screen is
    } screens[] = {
        {"battle HUD", [] {}, std::nullopt},
        {"spin", [] { PopupDoor::Open(SpinRequest{.isWin = true, .reward = 888800}); }, PopupID::PopupSpin},
        {"shortage notice",
         [] {
             // Looked up inside the lambda, so the strings are fetched in the language of the
             // current pass. Fetched while the table was built, they would stay in one language
             // throughout.
             PopupDoor::Notice(engine::Strings::Get(BuyManager::kShortTitle),
                               BuyManager::ShortageText(ItemID::Danh_Gan_10));
         },
         PopupID::PopupNotice},
        {"video notice",
         [] { PopupDoor::NoticeOf(RewardLayout::kVideoNoticeTitle, RewardLayout::kVideoNoticeText); },
         PopupID::PopupNotice},
        {"connection notice",
         [] { PopupDoor::NoticeOf("notice.connection_error", "notice.connection_text"); },
         PopupID::PopupNotice},
        {"damaged-data notice",
         [] { PopupDoor::NoticeOf(BoardCheck::kNoticeTitle, BoardCheck::kNoticeText); },
         PopupID::PopupNotice},
        {"bonus-level offer", [] { PopupDoor::Open(PopupID::PopupBonusLevel); }, PopupID::PopupBonusLevel},
        {"new hero", [] { PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Xa_8}); },
         PopupID::PopupNewCharacter},
        {"unit offer", [unit] { PopupDoor::Open(InAppBuyUnitRequest{.unit = unit}); },
         PopupID::PopupInAppBuyUnit},
        {"settings", [] { PopupDoor::Open(PopupID::PopupSetting); }, PopupID::PopupSetting},
        {"chest", [] { PopupDoor::Open(PopupID::PopupConQua); }, PopupID::PopupConQua},
        {"shop", [] { PopupDoor::Open(PopupID::PopupShop); }, PopupID::PopupShop},
        {"cards: skills", [] { PopupDoor::Open(PopupID::PopupCard); }, PopupID::PopupCard},
        {"cards: melee",
         [] {
             PopupDoor::Open(PopupID::PopupCard);
             // The tab can be switched only once the popup is open. If the popup is missing the
             // cast gives null and the switch is skipped, leaving the check after opening to
             // report it.
             if (auto* card = dynamic_cast<PopupCard*>(
                     Korvel::Core::PopupManager::Instance()->GetPopup(PopupID::PopupCard)))
                 card->SetTab(PopupCard::PopupCardTab::Melee);
         },
         PopupID::PopupCard},
        {"skill unlocked",
         [] {
             User::Instance().UnlockSkill(ItemID::BALL);
             PopupDoor::Open(PopupID::PopupUnlockSkill);
         },
         PopupID::PopupUnlockSkill},
        {"collection", [] { PopupDoor::Open(PopupID::PopupCollection); }, PopupID::PopupCollection},
        // The longest names and figures the hero screens show: the last tier, a million gold.
        {"hero roster",
         [] {
             // Sets the amount instead of adding to it, so repeated passes all show the same
             // figure.
             User::Instance().Set(ItemID::Gold, 1'000'000);
             PopupDoor::Open(PopupID::PopupHero);
             if (auto* roster = dynamic_cast<PopupHero*>(
                     Korvel::Core::PopupManager::Instance()->GetPopup(PopupID::PopupHero)))
                 roster->SetShowingHero(ItemID::Danh_Gan_10);
         },
         PopupID::PopupHero},
        {"hero level-up",
         [] {
             Korvel::Core::PopupManager::Instance()->OpenPopup<PopupUpLevelHero>(
                 PopupID::PopupUpLevelHero, [](PopupUpLevelHero& s) { s.SetData(ItemID::Danh_Gan_10); });
         },
         PopupID::PopupUpLevelHero},
        {"hero evolve",
         [] {
             Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvolve>(
                 PopupID::PopupEvolve, [](PopupEvolve& s) { s.SetData(ItemID::Danh_Gan_10, {}); });
         },
         PopupID::PopupEvolve},
        {"hero evolved",
         [] {
             // This popup serves two rows, here for an evolved hero and below for a new one, so
             // both expect the same ID.
             Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvovleDone>(
                 PopupID::PopupEvovleDone,
                 [](PopupEvovleDone& s) { s.SetData(ItemID::Danh_Gan_10, PopupEvovleDone::kEvolved); });
         },
         PopupID::PopupEvovleDone},
        {"hero unlocked",
         [] {
             Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvovleDone>(
                 PopupID::PopupEvovleDone,
                 [](PopupEvovleDone& s) { s.SetData(ItemID::Danh_Gan_9, PopupEvovleDone::kNewHero); });
         },
         PopupID::PopupEvovleDone},
#if ML_DEVELOPER
        {"developer", [] { PopupDoor::Open(PopupID::PopupCheat); }, PopupID::PopupCheat},
#else
        {"coming soon: developer", [] { PopupDoor::Open(PopupID::PopupCheat); }, PopupID::PopupComingSoon},
#endif
    };
    // Width to height is 0.5625, about 0.46 and 0.75: a middle shape, a tall narrow one and a wide
    // one.
    const std::pair<int, int> shapes[] = {{540, 960}, {540, 1170}, {768, 1024}};
    for (const auto& [width, height] : shapes) {
        // Set before the load, so the battle scene is built at the new size.
        engine::Screen::SetFallbackSize(width, height);
        LoadBattle();
        Step();  // the popups' canvas refits to the new shape
        for (std::string_view language : Language::kAll) {
            // Lasts to the end of this pass, so every screen is opened and checked in this
            // language. The battle is loaded once per shape, so its labels must follow the switch
            // while already on screen.
            LanguageScope speaking(language);
            const std::string shape =
                std::to_string(width) + "x" + std::to_string(height) + " " + std::string(language);
            for (const auto& screen : screens) {
                screen.open();
                Run(2.2f);  // opened and settled, the spin's no-thanks line shown
                if (screen.shows) {
                    // Finding the popup is not enough, as it may remain from an earlier pass; it
                    // must also be shown and active.
                    const Korvel::Core::Popup* popup = manager->GetPopup(*screen.shows);
                    EXPECT_TRUE(popup && popup->shown() && popup->gameObject().activeInHierarchy())
                        << shape << ", " << screen.name << " did not open";
                }
                ExpectEveryLabelFits(shape + ", " + screen.name);
                // Closed before the next row, or this popup's labels would be counted among the
                // next screen's.
                manager->DisableAllPopup();
                Step();
            }
        }
    }
}

TEST_F(TextFit, TheLoadingLabelFitsWithAllItsDotsInBothLanguages) {
    Korvel::Core::Loader& loader = Korvel::Core::Loader::Create();
    for (std::string_view language : Language::kAll) {
        LanguageScope speaking(language);
        // Checked with all three dots, the longest form of the label.
        loader.txtLoading->SetKey("loading", {"..."});
        ExpectEveryLabelFits("loading " + std::string(language));
        // A translation that dropped the dots would pass the fit check with a shorter text, so
        // their presence is checked too.
        EXPECT_NE(loader.txtLoading->text.find("..."), std::string::npos);
    }
    // Removed at once, so its label is not found by a later test's search.
    engine::GameObject::DestroyImmediate(&loader.gameObject());
}
