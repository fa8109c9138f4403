#include "services/AdsManager.h"

#include "profile/User.h"

namespace MyGame {

void AdsManager::Init() { initialised_ = true; }

bool AdsManager::IsSpamAds() {
    const User& user = User::Instance();
    return user[ItemID::RemoveAds] <= 0 && user[ItemID::IAP_Count] <= 0;
}

}  // namespace MyGame
