#include "profile/SkillTable.h"

#include <algorithm>

const SkillInfo* SkillTable::Find(ItemID id) {
    const auto it = std::find_if(dictSkillsInfo.begin(), dictSkillsInfo.end(),
                                 [id](const SkillInfo& row) { return row.id == id; });
    return it != dictSkillsInfo.end() ? &*it : nullptr;
}
