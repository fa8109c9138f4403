#pragma once
// The player's profile as the start-up sequence needs it: the counter store keyed by ItemID, the
// session count and the completed tutorial steps. This first form keeps everything in memory for
// the run; the stored profile replaces its insides without changing these calls.
#include <map>
#include <vector>

#include "data/ItemID.h"
#include "profile/TutID.h"

class User {
public:
    static User& Instance();

    void Init();
    void Save() {}

    // Absent counters read 0.
    int operator[](ItemID id) const;
    // Every change of a counter goes through here; it announces OnItemChanged.
    void Set(ItemID id, int value);

    int SessionCount() const { return sessionCount_; }
    void SetSessionCount(int value);
    bool IsCompletedTutID(TutID id) const;
    void SetCompletedTutID(TutID id);

    bool initialised() const { return initialised_; }
    // Back to a fresh profile (tests).
    void ResetForTests();

private:
    std::map<ItemID, int> items_;
    int sessionCount_ = -1;
    std::vector<int> completedTutID_;
    bool initialised_ = false;
};
