#include "profile/TutID.h"

const char* ToString(TutID id) {
    switch (id) {
        case TutID::None:
            return "None";
        case TutID::Level1:
            return "Level1";
        case TutID::Skill:
            return "Skill";
        case TutID::ContinuePlay:
            return "ContinuePlay";
        case TutID::BackMenu:
            return "BackMenu";
        case TutID::UpgradeLevel:
            return "UpgradeLevel";
        case TutID::Evovle:
            return "Evovle";
        case TutID::Level2:
            return "Level2";
        case TutID::MergeLine:
            return "MergeLine";
    }
    return "None";
}
