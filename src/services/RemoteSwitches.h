#pragma once
// Puts the remote switches where the layers below read them: the battle screen's "check_internet"
// and "show_skill", the lucky spin's "show_bonus_level". Called whenever the remote values change
// (a cached configuration at start, a fetch that succeeded). The ad manager takes its pacing
// itself once the fetch is done, and the start-up reads "wait_aoa" when it gets there.
class FirebaseRemote;

class RemoteSwitches {
public:
    static void Apply(const FirebaseRemote& remote);
};
