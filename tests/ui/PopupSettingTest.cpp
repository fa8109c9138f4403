// The settings popup and the notice: the switches reach the sound player and the haptics at once
// and survive a restart; the version shows; the notice's buttons.
#include "PopupFixture.h"
#include "core/Language.h"
#include "core/SoundManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/platform/AppVersion.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "profile/PaidStore.h"
#include "support/LanguageScope.h"
#include "ui/ButtonExtension.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSetting.h"

namespace {

// Adds a silent sound player and a cleared haptics record to the popup fixture, so tests can count
// clicks and vibrations without a device. OpenSettings gives the popup to act on, and Restart
// drops the profile held in memory and loads it again, which shows whether a choice was really
// stored.
struct Settings : PopupFixture {
    SoundManager sound;  // the game's sound player for this test, silent

    void SetUp() override {
        PopupFixture::SetUp();
        engine::SoundPlayer::Config config;
        config.silent = true;
        sound.player().Init(config);
        // The haptics object is shared by the whole process. Without the reset, PlayedCount could
        // include vibrations from an earlier test.
        engine::Haptics::Main().ResetRecord();
    }
    // The reference goes to the manager's own instance, which outlives a hide. A test may
    // therefore keep it, open the popup again and read the new state through it.
    PopupSetting& OpenSettings() {
        manager->OpenPopup<PopupSetting>(PopupID::PopupSetting);
        return *dynamic_cast<PopupSetting*>(manager->GetPopup(PopupID::PopupSetting));
    }
    // The popup is closed and the process starts again on the saved profile.
    void Restart() {
        // The popup is hidden before the profile goes away, so the next OpenSettings is a real
        // opening that reads the reloaded values and not a request for a popup already on top.
        manager->DisableAllPopup();
        User::Instance().ResetForTests();
        User::Instance().Init();
    }
};

}  // namespace

// Each switch is followed through its whole chain: the stored setting, the player or haptics it
// controls, and the pictures in the popup. The restart at the end then reads the same choices back
// from the saved profile.
TEST_F(Settings, EachSwitchShowsItsSettingAndAFlipIsHeardAndKept) {
    PopupSetting& settings = OpenSettings();
    EXPECT_EQ(settings.txtVersion->text, "v." + std::string(engine::kAppVersion));
    for (engine::Toggle* toggle :
         {settings.btnMusic.get(), settings.btnSound.get(), settings.btnVibrate.get()})
        EXPECT_TRUE(toggle->isOn()) << "a new profile has every setting on";

    // Later checks compare with this starting count, so sounds played while the popup opened do
    // not matter.
    const int clicks = sound.player().TimesPlayed("BtnClick");
    settings.btnMusic->Click();
    EXPECT_FALSE(User::Instance().EnableMusic());
    EXPECT_EQ(sound.player().MusicVolume(), 0) << "the music stops at once";
    EXPECT_EQ(settings.btnMusic->gameObject().GetComponent<engine::Image>()->picture, settings.toggleOff);
    EXPECT_EQ(settings.musicBG->picture, settings.musicOff);
    EXPECT_EQ(sound.player().TimesPlayed("BtnClick"), clicks + 1);

    settings.btnSound->Click();
    EXPECT_EQ(sound.player().SoundVolume(), 0);
    settings.btnVibrate->Click();
    EXPECT_FALSE(engine::Haptics::Main().IsEnabled());
    EXPECT_EQ(settings.vibrateBG->picture, settings.vibrateOff);
    // The vibration switch is clicked three times: off, on, off. Only the step to on may vibrate,
    // which gives a count of 1, and the last click leaves the setting off for the check after the
    // restart.
    settings.btnVibrate->Click();
    EXPECT_TRUE(engine::Haptics::Main().IsEnabled());
    EXPECT_EQ(engine::Haptics::Main().PlayedCount(), 1) << "switched on, the haptics answer once";
    settings.btnVibrate->Click();

    Restart();
    EXPECT_FALSE(User::Instance().EnableMusic());
    EXPECT_FALSE(User::Instance().EnableSound());
    EXPECT_FALSE(User::Instance().EnableVibrate());
    PopupSetting& again = OpenSettings();
    EXPECT_FALSE(again.btnMusic->isOn()) << "the popup shows the stored choice";
    EXPECT_FALSE(again.btnVibrate->isOn());
    EXPECT_EQ(again.soundBG->picture, again.soundOff);
}

// Opening has to move a switch to the stored value without running what a press runs. The stored
// sound goes from off to on while the popup is hidden, so the second opening really has to move
// the switch, and a stray click would show in the count.
TEST_F(Settings, ShowingTheStoredSettingIsNotAFlip) {
    User::Instance().SetEnableSound(false);
    PopupSetting& settings = OpenSettings();
    const int clicks = sound.player().TimesPlayed("BtnClick");
    manager->DisableAllPopup();
    User::Instance().SetEnableSound(true);  // changed elsewhere (an ad ending) while hidden
    OpenSettings();
    EXPECT_TRUE(settings.btnSound->isOn());
    EXPECT_EQ(sound.player().TimesPlayed("BtnClick"), clicks) << "no click, no write";
}

// The notice has two buttons and shows as many as it gets contents for: none at first, then one.
// Filling it again while it is open must update it in place.
TEST_F(Settings, TheNoticeShowsOnlyTheButtonsItIsGiven) {
    PopupDoor::Notice("注意", "Insufficient  Gold !");
    auto* notice = dynamic_cast<PopupNotice*>(manager->GetPopup(PopupID::PopupNotice));
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->btns.size(), 2u);
    for (const auto& button : notice->btns) EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_TRUE(notice->btnClose->gameObject().activeInHierarchy()) << "dismissed with its close button";

    int retried = 0;
    notice->SetData("RETRY", "Video Ads not available", {ButtonContent([&] { ++retried; }, "RETRY")});
    engine::Button& first = *notice->btns[0].get();
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_FALSE(notice->btns[1]->gameObject().activeSelf());
    EXPECT_EQ(first.gameObject().GetComponentInChildren<engine::Text>()->text, "RETRY");
    // One click has to do two things: run the action passed in and start the close. Checking both
    // keeps either from replacing the other.
    first.Click();
    EXPECT_EQ(retried, 1);
    EXPECT_TRUE(notice->isClosing) << "every button closes the notice";

    // With null content the label falls back to OK and the button ends up without a listener, so
    // an action from an earlier filling cannot fire.
    ButtonExtension::RegisterButtion(*notice->btns[1].get(), nullptr);
    EXPECT_EQ(notice->btns[1]->gameObject().GetComponentInChildren<engine::Text>()->text, "OK");
    EXPECT_EQ(notice->btns[1]->onClick.Count(), 0u) << "no action without content";
}

TEST_F(Settings, TheLanguageButtonsSwitchEveryLabelAtOnceAndTheChoiceIsKept) {
    const LanguageScope english(Language::kEnglish);  // English again whatever the test leaves
    PopupSetting& settings = OpenSettings();
    // The test uses fixed indices 0 and 1, so a missing button has to stop it here. It also ties
    // the number of buttons to the list of languages.
    ASSERT_EQ(settings.btnLanguages.size(), Language::kAll.size());
    // Looks the picture up anew on each call, so the same lambda serves before and after a switch.
    const auto picture = [&](size_t i) {
        return settings.btnLanguages[i]->gameObject().GetComponent<engine::Image>()->picture;
    };
    EXPECT_EQ(picture(0), PopupFrame::kGreen) << "English is spoken";
    EXPECT_EQ(picture(1), PopupFrame::kGrey);
    engine::Text* title = settings.rootObj->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "SETTINGS");

    settings.btnLanguages[1]->Click();
    title->Refresh();  // as its next draw does
    EXPECT_EQ(title->text, "设置") << "the popup's own labels change at once";
    EXPECT_EQ(picture(1), PopupFrame::kGreen);
    EXPECT_EQ(engine::Prefs::Main().GetInt(Language::kPrefKey), 2);

    // The loaded preferences are dropped first and the language is started after that, so Chinese
    // can only come from what the click saved. In the other order the value still in memory would
    // hide a missing save.
    engine::Prefs::ResetMain();  // a restart on the same data folder
    Language::Start();
    EXPECT_EQ(Language::Current(), Language::kChinese);
    settings.btnLanguages[0]->Click();
    title->Refresh();
    EXPECT_EQ(title->text, "SETTINGS");
    EXPECT_EQ(Language::Saved(), Language::kEnglish);
}

// The store is a replaceable function, and an empty one stands for no store at all. The notice
// must tell that case from a store that answers 0.
TEST_F(Settings, RestorePurchasesSaysWhatTheStoreGaveBack) {
    const struct {
        int restored;  // what the store answers; -1 with no store
        const char* said;
    } cases[] = {{-1, "The store is not available"}, {0, "Nothing to restore"}, {1, "Purchases restored: 1"}};
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The count n is copied into the lambda, while asked is captured by reference so that
        // calls add up across the cases. The case of -1 installs nothing to call, which is why the
        // total below is 2 for three cases.
        PaidStore::restore = c.restored < 0 ? std::function<int()>() : [&asked, n = c.restored] {
            ++asked;
            return n;
        };
        PopupSetting& settings = OpenSettings();
        settings.btnRestore->Click();
        auto* notice = dynamic_cast<PopupNotice*>(manager->GetPopup(PopupID::PopupNotice));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->shown());
        EXPECT_EQ(notice->txtContent->text, c.said);
        manager->DisableAllPopup();
    }
    EXPECT_EQ(asked, 2);
    // The hook is static and its lambda refers to the local variable asked. Left in place, it
    // would point at a dead variable once this test returns.
    PaidStore::restore = nullptr;
}
