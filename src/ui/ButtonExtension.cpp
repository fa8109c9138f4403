#include "ui/ButtonExtension.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ButtonExtension::RegisterButtion(engine::Button& button, const ButtonContent* content) {
    button.onClick.Clear();
    engine::Text* label = button.gameObject().GetComponentInChildren<engine::Text>(true);
    if (content) {
        if (content->action) button.onClick.Add(content->action);
        if (label) label->text = content->content;
    } else if (label) {
        label->SetKey("common.ok");
    }
    button.gameObject().SetActive(true);
}
