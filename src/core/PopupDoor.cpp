#include "core/PopupDoor.h"

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/ui/Strings.h"

PopupID PopupDoor::IdOf(const PopupRequest& request) {
    return std::visit(
        [](const auto& r) -> PopupID {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, PlainPopup>)
                return r.id;
            else
                return std::decay_t<decltype(r)>::id;
        },
        request);
}

void PopupDoor::Send(const PopupRequest& request) {
    if (open) return open(request);
    engine::Log::Info("No popup manager: " + std::string(ToString(IdOf(request))) + " not opened");
}

void PopupDoor::Notice(std::string_view title, std::string_view content) {
    if (notice) return notice(title, content);
    engine::Log::Warning(std::string(title) + ": " + std::string(content));
}

void PopupDoor::NoticeOf(std::string_view titleKey, std::string_view contentKey,
                         const std::vector<std::string>& args) {
    Notice(engine::Strings::Get(titleKey), engine::Strings::Format(contentKey, args));
}
