#pragma once
// The settings popup: music, sound and haptics switches, the language and the game's version. Each
// switch shows the profile's setting when the popup opens and writes a flip straight into the
// profile, which applies it (the music and sound volumes, the haptics switch) and saves it, so the
// choice is heard at once and kept across restarts. The language row offers English and 中文; a
// press saves the choice (Language::Choose) and every label follows it at once. "Restore
// purchases" asks the store to grant again what its receipts hold and the profile has lost (ad
// removal, after the profile was lost), and says how many it restored.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/Popup.h"

class PopupSetting : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Toggle> btnVibrate, btnMusic, btnSound;
    engine::Ref<engine::Image> vibrateBG, musicBG, soundBG;
    std::string toggleOff = "art/ui/popup/toggle_off.svg", toggleOn = "art/ui/popup/toggle_on.svg";
    std::string vibrateOff = "art/ui/popup/vibrate_off.svg", vibrateOn = "art/ui/popup/vibrate_on.svg";
    std::string soundOff = "art/ui/popup/sound_off.svg", soundOn = "art/ui/popup/sound_on.svg";
    std::string musicOff = "art/ui/popup/music_off.svg", musicOn = "art/ui/popup/music_on.svg";
    engine::Ref<engine::Text> txtVersion;
    // One button a language of Language::kAll, in that order; the one spoken is green.
    std::vector<engine::Ref<engine::Button>> btnLanguages;
    engine::Ref<engine::Button> btnRestore;

    void OnShow() override;

    static void BuildTemplate(engine::GameObject& root);

private:
    enum class Setting { Vibrate, Music, Sound };
    struct Row {
        engine::Toggle* toggle;
        engine::Image* background;
        const std::string *on, *off;
    };
    Row RowOf(Setting setting);
    void ShowSetting(Setting setting, bool on);
    void OnChanged(Setting setting, bool on);
    void OnLanguage(std::string_view language);
    void ShowLanguage();
    void OnRestore();
};
