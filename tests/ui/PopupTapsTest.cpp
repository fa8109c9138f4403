// What the player's taps and the back key do on every popup, pressed as a finger presses them
// (through the interface's input, not by calling the buttons): the back key leads where the close
// button leads, a popup that has begun to close ignores every tap, and each offer acts at most
// once per showing however fast it is tapped.
#include <algorithm>
#include <string_view>

#include "EveryPopup.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupConQua.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupSpin.h"

using Korvel::Core::Popup;

namespace {

struct PopupTaps : RewardPopupFixture {
    // Opens a case's popup over a fresh battle scene and waits until all its buttons show.
    Popup* OpenCase(const PopupCase& c) {
        LoadBattle();
        GameManager::isPlayLevelBonus = false;
        c.open(*this);
        Run(c.settle);
        Popup* popup = manager->GetPopup(c.id);
        return popup && popup->shown() ? popup : nullptr;
    }
    static const PopupCase& Case(PopupID id) {
        static const std::vector<PopupCase> cases = EveryPopup();
        return *std::find_if(cases.begin(), cases.end(), [id](const PopupCase& c) { return c.id == id; });
    }
    // A popup's button by the name the player knows it by.
    static engine::Button* Named(Popup& popup, std::string_view name) {
        if (name == "close") return popup.btnClose.get();
        if (auto* hero = dynamic_cast<PopupNewCharacter*>(&popup); hero && name == "video")
            return hero->btnAds.get();
        if (auto* chest = dynamic_cast<PopupConQua*>(&popup); chest && name == "claim")
            return chest->btnClaim.get();
        if (auto* pack = dynamic_cast<PopupInAppBuyUnit*>(&popup); pack && name == "buy")
            return pack->btnBuy.get();
        if (auto* bonus = dynamic_cast<PopupBonusLevel*>(&popup); bonus && name == "play")
            return bonus->btnPlay.get();
        if (auto* spin = dynamic_cast<PopupSpin*>(&popup)) {
            if (name == "claim") return spin->btnClaim.get();
            if (name == "no thanks") return spin->btnNoThanks.get();
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(PopupTaps, OnEveryPopupTheBackKeyLeadsWhereItsCloseButtonLeads) {
    const std::vector<PopupCase> cases = EveryPopup();
    for (const PopupTemplate& t : PopupTemplates::All())
        EXPECT_TRUE(
            std::any_of(cases.begin(), cases.end(), [&](const PopupCase& c) { return c.id == t.popupID; }))
            << "no case for " << ToString(t.popupID);

    for (const PopupCase& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.id)));
        struct Outcome {
            Effects effects;
            bool reloaded = false, shown = false;
        } outcomes[2];
        bool hasClose = false;
        for (const bool back : {false, true}) {
            Popup* popup = OpenCase(c);
            ASSERT_NE(popup, nullptr);
            hasClose = popup->btnClose && popup->btnClose->gameObject().activeInHierarchy();
            const Effects before = Effects::Of(*this);
            if (back)
                Back();
            else if (hasClose)
                Tap(*popup->btnClose.get());
            Run(Popup::kCloseSeconds + 0.2f);
            Outcome& out = outcomes[back];
            out.effects = Effects::Of(*this);
            out.reloaded = loads != before.loads;
            out.shown = popup->shown() && !popup->isClosing;
            out.effects.loads -= before.loads;  // each run loads its own battle first
            if (!hasClose) {
                Effects still = before;
                still.loads = 0;
                EXPECT_EQ(out.effects, still) << "no close button: the key changes nothing";
                EXPECT_TRUE(out.shown) << "no close button: the key leaves it open";
            }
        }
        if (!hasClose) continue;
        EXPECT_EQ(outcomes[1].effects, outcomes[0].effects);
        EXPECT_EQ(outcomes[1].reloaded, outcomes[0].reloaded) << "a scene loads after one, not the other";
        EXPECT_FALSE(outcomes[1].shown) << "the key leaves the popup";
    }
}

TEST_F(PopupTaps, TheBonusOfferLeadsSomewhereOnTheBackKeyOnlyOnceItsWayOutShows) {
    // The board under it is already swept: hiding it without a scene to follow would leave the
    // player nothing to press.
    const PopupCase& c = Case(PopupID::PopupBonusLevel);
    LoadBattle();
    c.open(*this);
    auto* bonus = Shown<PopupBonusLevel>(PopupID::PopupBonusLevel);
    ASSERT_NE(bonus, nullptr);
    const int loaded = loads;
    Run(1);
    Back();
    Run(1);
    EXPECT_TRUE(bonus->shown() && !bonus->isClosing) << "its close button is not there yet";
    EXPECT_EQ(loads, loaded);
    Run(1.2f);
    Back();
    Run(0.2f);
    EXPECT_EQ(loads, loaded + 1) << "declined: the next normal level loads";
    EXPECT_FALSE(GameManager::Instance()->isLevelBonus);
}

TEST_F(PopupTaps, OnceAPopupBeginsToCloseNoneOfItsButtonsActs) {
    for (const PopupCase& c : EveryPopup()) {
        SCOPED_TRACE(std::string(ToString(c.id)));
        Popup* popup = OpenCase(c);
        ASSERT_NE(popup, nullptr);
        const std::vector<engine::Button*> buttons = ShownButtons(*popup);
        popup->Popup::Close();  // the close begins; the popup's own follow-up aside
        const Effects before = Effects::Of(*this);
        // Every button twice, as far as taps of two frames fit in the close (the developer panel
        // has more buttons than that: its first ones are tapped).
        const int tapFrames = static_cast<int>(Popup::kCloseSeconds * 60) - 2;
        int frames = 0;
        // Twice over each button where the close leaves time for it (a list popup has many).
        const int rounds = buttons.size() * 4 < Popup::kCloseSeconds * 60 ? 2 : 1;
        for (int round = 0; round < rounds; ++round)
            for (engine::Button* button : buttons) {
                if (frames + 2 > tapFrames) break;
                Tap(*button);
                frames += 2;
            }
        EXPECT_EQ(Effects::Of(*this), before) << "a tap acted on a closing popup";
        ASSERT_LT(frames / 60.f, Popup::kCloseSeconds) << "the taps fall inside the close animation";
        Run(Popup::kCloseSeconds + 0.05f - static_cast<float>(frames) / 60);
        EXPECT_FALSE(popup->shown()) << "hidden on time: no tap restarted its close";
    }
}

TEST_F(PopupTaps, EachOfferActsAtMostOncePerShowingHoweverFastItIsTapped) {
    enum class Paid { Nothing, Offer, Plain };
    const struct {
        const char* what;
        PopupID id;
        std::vector<std::string_view> taps;  // a name, or "back" for the back key, three frames apart
        bool videoPlays;                     // the video plays through the taps, and 1 s on to its end
        size_t videos;
        Paid paid;
        int packs;
        bool reloaded;
    } cases[] = {
        {"three taps on the pack's BUY",
         PopupID::PopupInAppBuyUnit,
         {"buy", "buy", "buy"},
         false,
         0,
         Paid::Nothing,
         1,
         false},
        {"COOL, then the video",
         PopupID::PopupNewCharacter,
         {"close", "video"},
         false,
         0,
         Paid::Nothing,
         0,
         false},
        {"the new hero's video twice",
         PopupID::PopupNewCharacter,
         {"video", "video"},
         true,
         1,
         Paid::Offer,
         0,
         false},
        {"the back key while the new hero's video plays",
         PopupID::PopupNewCharacter,
         {"video", "back"},
         true,
         1,
         Paid::Offer,
         0,
         false},
        {"the chest's claim twice", PopupID::PopupConQua, {"claim", "claim"}, true, 1, Paid::Offer, 0, false},
        {"the chest's close, then its claim",
         PopupID::PopupConQua,
         {"close", "claim"},
         false,
         0,
         Paid::Nothing,
         0,
         false},
        {"the back key while the chest's video plays",
         PopupID::PopupConQua,
         {"claim", "back"},
         true,
         1,
         Paid::Offer,
         0,
         false},
        {"the bonus level's play twice",
         PopupID::PopupBonusLevel,
         {"play", "play"},
         true,
         1,
         Paid::Nothing,
         0,
         true},
        {"the bonus level's close, then its play",
         PopupID::PopupBonusLevel,
         {"close", "play"},
         false,
         0,
         Paid::Nothing,
         0,
         true},
        {"the spin's claim twice", PopupID::PopupSpin, {"claim", "claim"}, true, 1, Paid::Offer, 0, true},
        {"the spin's claim, then no thanks",
         PopupID::PopupSpin,
         {"claim", "no thanks"},
         true,
         1,
         Paid::Offer,
         0,
         true},
        {"the spin's no thanks, then claim",
         PopupID::PopupSpin,
         {"no thanks", "claim"},
         false,
         0,
         Paid::Plain,
         0,
         true},
        {"the spin's no thanks twice",
         PopupID::PopupSpin,
         {"no thanks", "no thanks"},
         false,
         0,
         Paid::Plain,
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        videoWaits = c.videoPlays;
        videos.clear();
        Popup* popup = OpenCase(Case(c.id));
        ASSERT_NE(popup, nullptr);
        const Effects before = Effects::Of(*this);
        for (const std::string_view tap : c.taps) {
            if (tap == "back") {
                Back();
            } else {
                engine::Button* button = Named(*popup, tap);
                ASSERT_NE(button, nullptr) << tap;
                // A popup gone (a scene loaded) leaves only the screen under the finger.
                if (button->gameObject().activeInHierarchy()) Tap(*button);
            }
            Step();
        }
        // What the popup offers, read as the taps left it (the spin's needle stopped at the claim).
        std::int32_t offer = 0, plain = 0;
        if (auto* hero = dynamic_cast<PopupNewCharacter*>(popup))
            offer = PopupNewCharacter::kInstalments * (hero->goldReward / PopupNewCharacter::kInstalments);
        if (auto* chest = dynamic_cast<PopupConQua*>(popup))
            offer = chest->randomIndex * (chest->gold / chest->randomIndex);
        if (auto* spin = dynamic_cast<PopupSpin*>(popup)) {
            offer = spin->mulReward;
            plain = spin->reward;
        }
        if (c.videoPlays) Run(1);  // the video's length
        Answer(true);
        Land();
        Run(0.2f);
        const Effects after = Effects::Of(*this);
        EXPECT_EQ(videos.size(), c.videos);
        const int paid = c.paid == Paid::Offer ? offer : c.paid == Paid::Plain ? plain : 0;
        EXPECT_EQ(after.gold - before.gold, paid);
        EXPECT_EQ(after.packs - before.packs, c.packs);
        EXPECT_EQ(after.purchases - before.purchases, c.packs);
        EXPECT_EQ(after.formation - before.formation, static_cast<size_t>(c.packs)) << "one unit per pack";
        EXPECT_EQ(after.loads - before.loads, c.reloaded ? 1 : 0) << "one scene follows, or none";
        if (c.id == PopupID::PopupConQua) {
            EXPECT_EQ(after.chestShown, c.paid == Paid::Nothing) << "a claimed chest goes";
        }
    }
}
