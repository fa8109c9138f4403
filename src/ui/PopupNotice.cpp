#include "ui/PopupNotice.h"

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "ui/ButtonExtension.h"
#include "ui/PopupFrame.h"

void PopupNotice::SetData(const std::string& title, const std::string& content,
                          const std::vector<ButtonContent>& buttonContents) {
    if (engine::Text* label = txtTitle.get()) label->text = title;
    if (engine::Text* label = txtContent.get()) label->text = content;
    // A hidden button forgets its last showing's listeners, so they do not pile up.
    for (const auto& ref : btns)
        if (engine::Button* button = ref.get()) {
            button->gameObject().SetActive(false);
            button->onClick.Clear();
        }
    for (size_t i = 0; i < buttonContents.size() && i < btns.size(); ++i)
        if (engine::Button* button = btns[i].get())
            ButtonExtension::RegisterButtion(*button, &buttonContents[i]);
    engine::Ref<PopupNotice> self(this);
    for (const auto& ref : btns)
        if (engine::Button* button = ref.get())
            button->onClick.Add([self] {
                SoundManager::Play("BtnClick");
                if (PopupNotice* notice = self.get()) notice->Close();
            });
}

void PopupNotice::BuildTemplate(engine::GameObject& root) {
    auto& notice = root.AddComponent<PopupNotice>();
    const PopupFrame::Parts parts = PopupFrame::Build(root, notice, {440, 330}, "notice.title");
    notice.txtTitle = parts.title;
    PopupFrame::Picture(*parts.body, {0.5f, 1}, {0, -104}, {84, 84}, "art/ui/popup/icon_notice.svg");
    engine::Text& content = PopupFrame::Label(*parts.body, {0.5f, 0.5f}, {0, -34}, {360, 96}, "", 27);
    content.wrap = true;
    notice.txtContent = &content;
    // Two buttons side by side for the notices that ask something; hidden unless given.
    const std::pair<float, const char*> slots[] = {{-92, PopupFrame::kGreen}, {92, PopupFrame::kGrey}};
    for (const auto& [x, picture] : slots) {
        engine::Button& button =
            PopupFrame::WideButton(*parts.body, {0.5f, 0}, {x, -6}, "common.ok", picture, {168, 65});
        button.gameObject().SetActive(false);
        notice.btns.emplace_back(&button);
    }
}
