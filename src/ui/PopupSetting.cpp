#include "ui/PopupSetting.h"

#include "core/Language.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "engine/platform/AppVersion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiFactory.h"
#include "profile/PaidStore.h"
#include "profile/User.h"
#include "profile/VibrateManager.h"
#include "ui/PopupFrame.h"

using engine::GameObject;
using engine::Vec2;

PopupSetting::Row PopupSetting::RowOf(Setting setting) {
    switch (setting) {
        case Setting::Vibrate:
            return {btnVibrate.get(), vibrateBG.get(), &vibrateOn, &vibrateOff};
        case Setting::Music:
            return {btnMusic.get(), musicBG.get(), &musicOn, &musicOff};
        case Setting::Sound:
            break;
    }
    return {btnSound.get(), soundBG.get(), &soundOn, &soundOff};
}

void PopupSetting::OnShow() {
    Popup::OnShow();
    if (engine::Text* version = txtVersion.get()) version->text = "v." + std::string(engine::kAppVersion);
    const User& user = User::Instance();
    const std::pair<Setting, bool> settings[] = {{Setting::Vibrate, user.EnableVibrate()},
                                                 {Setting::Music, user.EnableMusic()},
                                                 {Setting::Sound, user.EnableSound()}};
    engine::Ref<PopupSetting> self(this);
    for (const auto& [which, on] : settings) {
        engine::Toggle* toggle = RowOf(which).toggle;
        if (!toggle) continue;
        toggle->onValueChanged.Clear();
        toggle->onValueChanged.Add([self, setting = which](bool value) {
            if (PopupSetting* popup = self.get()) popup->OnChanged(setting, value);
        });
        // Showing the stored value is not a flip: no click, no write.
        toggle->SetIsOnWithoutNotify(on);
        ShowSetting(which, on);
    }
    for (size_t i = 0; i < btnLanguages.size() && i < Language::kAll.size(); ++i) {
        engine::Button* button = btnLanguages[i].get();
        if (!button) continue;
        button->onClick.Clear();
        button->onClick.Add([self, language = Language::kAll[i]] {
            if (PopupSetting* popup = self.get()) popup->OnLanguage(language);
        });
    }
    ShowLanguage();
    if (engine::Button* restore = btnRestore.get()) {
        restore->onClick.Clear();
        restore->onClick.Add([self] {
            if (PopupSetting* popup = self.get()) popup->OnRestore();
        });
    }
}

void PopupSetting::OnRestore() {
    SoundManager::Play("BtnClick");
    const int restored = PaidStore::Restore();
    if (restored < 0)
        PopupDoor::NoticeOf("store.title", "store.unavailable");
    else if (restored == 0)
        PopupDoor::NoticeOf("store.title", "store.nothing_restored");
    else
        PopupDoor::NoticeOf("store.title", "store.restored", {std::to_string(restored)});
}

void PopupSetting::OnLanguage(std::string_view language) {
    SoundManager::Play("BtnClick");
    if (language != Language::Current()) Language::Choose(language);
    ShowLanguage();
}

void PopupSetting::ShowLanguage() {
    for (size_t i = 0; i < btnLanguages.size() && i < Language::kAll.size(); ++i)
        if (engine::Button* button = btnLanguages[i].get())
            if (auto* image = button->gameObject().GetComponent<engine::Image>())
                image->picture =
                    Language::kAll[i] == Language::Current() ? PopupFrame::kGreen : PopupFrame::kGrey;
}

void PopupSetting::OnChanged(Setting setting, bool on) {
    SoundManager::Play("BtnClick");
    User& user = User::Instance();
    switch (setting) {
        case Setting::Vibrate:
            user.SetEnableVibrate(on);
            // The switch answers with the feedback it turns on.
            if (on) VibrateManager::Instance()->Haptic(engine::Haptics::Pattern::Selection);
            break;
        case Setting::Music:
            user.SetEnableMusic(on);
            break;
        case Setting::Sound:
            user.SetEnableSound(on);
            break;
    }
    ShowSetting(setting, on);
    if (engine::Toggle* toggle = RowOf(setting).toggle) {
        engine::Transform& t = toggle->transform();
        t.localScale = {1.12f, 1.12f, 1};
        engine::Tweens::Scale(t, {1, 1, 1}, 0.22f).SetEase(engine::Ease::OutBack).Unscaled().Link(toggle);
    }
}

void PopupSetting::ShowSetting(Setting setting, bool on) {
    const Row row = RowOf(setting);
    if (row.toggle) {
        if (auto* image = row.toggle->gameObject().GetComponent<engine::Image>())
            image->picture = on ? toggleOn : toggleOff;
        // "ON" / "OFF" on the side the knob leaves free.
        if (auto* label = row.toggle->gameObject().GetComponentInChildren<engine::Text>(true)) {
            label->SetKey(on ? "settings.on" : "settings.off");
            if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>())
                rect->anchoredPosition = {on ? -18.f : 18.f, 2};
        }
    }
    if (row.background) row.background->picture = on ? *row.on : *row.off;
}

void PopupSetting::BuildTemplate(GameObject& root) {
    auto& setting = root.AddComponent<PopupSetting>();
    const PopupFrame::Parts parts = PopupFrame::Build(root, setting, {460, 650}, "settings.title", true, -38);
    GameObject& body = *parts.body;
    const struct {
        const char* label;
        Setting setting;
        const std::string& picture;
        const char* key;
    } rows[] = {{"MUSIC", Setting::Music, setting.musicOn, "settings.music"},
                {"SOUND", Setting::Sound, setting.soundOn, "settings.sound"},
                {"VIBRATE", Setting::Vibrate, setting.vibrateOn, "settings.vibrate"}};
    float y = -124;
    auto rowCell = [&body, &y](const char* name) -> GameObject& {
        GameObject& cell = engine::UiFactory::CreateElement(name, body, {0.5f, 1}, {0, y}, {380, 92});
        auto& back = cell.AddComponent<engine::Image>("art/ui/popup/row.svg");
        back.type = engine::Image::Type::Sliced;
        back.border = 30;
        back.raycastTarget = false;
        y -= 104;
        return cell;
    };
    for (const auto& row : rows) {
        GameObject& cell = rowCell(row.label);
        engine::Image& icon = PopupFrame::Picture(cell, {0, 0.5f}, {52, 0}, {76, 76}, row.picture);
        PopupFrame::Label(cell, {0, 0.5f}, {160, 0}, {130, 40}, "", 28).SetKey(row.key).alignment =
            engine::Text::Align::Left;
        GameObject& knob = engine::UiFactory::CreateElement("Toggle", cell, {1, 0.5f}, {-72, 0}, {112, 58});
        knob.AddComponent<engine::Image>(setting.toggleOn).preserveAspect = true;
        auto& toggle = knob.AddComponent<engine::Toggle>();
        PopupFrame::Label(knob, {0.5f, 0.5f}, {-18, 2}, {56, 24}, "", 17, false)
            .SetKey("settings.on")
            .outline = 2;
        switch (row.setting) {
            case Setting::Music:
                setting.btnMusic = &toggle, setting.musicBG = &icon;
                break;
            case Setting::Sound:
                setting.btnSound = &toggle, setting.soundBG = &icon;
                break;
            case Setting::Vibrate:
                setting.btnVibrate = &toggle, setting.vibrateBG = &icon;
                break;
        }
    }
    // The language: its name, then a button a language, each written in itself.
    GameObject& languages = rowCell("LANGUAGE");
    PopupFrame::Label(languages, {0, 0.5f}, {85, 0}, {130, 40}, "", 28)
        .SetKey("settings.language")
        .alignment = engine::Text::Align::Left;
    float x = -62 - 112 * static_cast<float>(Language::kAll.size() - 1);
    for (std::string_view language : Language::kAll) {
        setting.btnLanguages.emplace_back(&PopupFrame::WideButton(
            languages, {1, 0.5f}, {x, 0}, "language." + std::string(language), PopupFrame::kGrey, {104, 56}));
        x += 112;
    }
    // A wide button: its picture stretched by its middle, so the long label fits.
    engine::Button& restore =
        PopupFrame::WideButton(body, {0.5f, 0}, {0, 108}, "settings.restore", PopupFrame::kPurple, {320, 70});
    if (auto* picture = restore.gameObject().GetComponent<engine::Image>()) {
        picture->preserveAspect = false;
        picture->type = engine::Image::Type::Sliced;
        picture->border = 30;
    }
    setting.btnRestore = &restore;
    engine::Text& version = PopupFrame::Label(body, {0.5f, 0}, {0, 44}, {300, 30}, "v.", 20);
    version.color = PopupFrame::kInk.WithAlpha(0.6f);
    setting.txtVersion = &version;
}
