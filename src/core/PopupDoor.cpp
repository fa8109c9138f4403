#include "core/PopupDoor.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Strings.h"

void PopupDoor::Open(PopupID id, const std::any& data) {
    if (open) return open(id, data);
    engine::Log::Info("No popup manager: " + std::string(ToString(id)) + " not opened");
}

void PopupDoor::Notice(std::string_view title, std::string_view content) {
    if (notice) return notice(title, content);
    engine::Log::Warning(std::string(title) + ": " + std::string(content));
}

void PopupDoor::NoticeOf(std::string_view titleKey, std::string_view contentKey,
                         const std::vector<std::string>& args) {
    Notice(engine::Strings::Get(titleKey), engine::Strings::Format(contentKey, args));
}
