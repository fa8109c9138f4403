/*
 * Copies three flags from the given remote into static fields, overwriting whatever an earlier
 * call left there.
 */
#include "services/RemoteSwitches.h"

#include "battle/GameScene.h"
#include "services/FirebaseRemote.h"
#include "ui/PopupSpin.h"

void RemoteSwitches::Apply(const FirebaseRemote& remote) {
    GameScene::check_internet = remote.GetCheckInternet();
    GameScene::show_skill = remote.GetShowSkill();
    PopupSpin::show_bonus_level = remote.GetShowBonusLevel();
}
