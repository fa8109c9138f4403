/*
 * Looks the entry's hero up in the live profile; a missing hero counts as locked.
 */
#include "profile/UserCollection.h"

#include "profile/User.h"

bool UserCollection::Unlocked() const {
    const UserHero* hero = User::Instance().GetHero(id);
    return hero && hero->Unlocked();
}
