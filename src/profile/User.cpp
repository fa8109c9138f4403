#include "profile/User.h"

#include <algorithm>

#include "core/GameEvent.h"
#include "engine/core/Log.h"

User& User::Instance() {
    static User user;
    return user;
}

void User::Init() { initialised_ = true; }

int User::operator[](ItemID id) const {
    auto it = items_.find(id);
    return it == items_.end() ? 0 : it->second;
}

void User::Set(ItemID id, int value) {
    items_[id] = value;
    Save();
    GameEvent::OnItemChanged.Invoke(id, value);
}

void User::SetSessionCount(int value) {
    sessionCount_ = value;
    Save();
}

bool User::IsCompletedTutID(TutID id) const {
    return std::find(completedTutID_.begin(), completedTutID_.end(), static_cast<int>(id)) != completedTutID_.end();
}

void User::SetCompletedTutID(TutID id) {
    engine::Log::Info(std::string("+++++++++++ Complete Tut ") + ToString(id));
    completedTutID_.push_back(static_cast<int>(id));
    Save();
}

void User::ResetForTests() { *this = User(); }
