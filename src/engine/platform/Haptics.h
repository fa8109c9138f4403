#pragma once
// Haptic feedback: a switch the profile's vibrate setting drives, and one pattern played per call
// (merges, button presses, rewards). Desktops have no actuator: the first pattern played while
// switched on logs once that haptics are unavailable, and every played pattern is recorded so that
// tests can see what the game asked for.
#include <optional>
#include <string_view>

namespace engine {

class Haptics {
public:
    // The patterns the common mobile haptics libraries offer.
    enum class Pattern {
        Selection,
        Success,
        Warning,
        Failure,
        LightImpact,
        MediumImpact,
        HeavyImpact,
        RigidImpact,
        SoftImpact,
    };

    static Haptics& Main();
    static std::string_view Name(Pattern pattern);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    bool IsAvailable() const { return false; }

    // Does nothing while switched off.
    void Play(Pattern pattern);

    std::optional<Pattern> LastPattern() const { return last_; }
    int PlayedCount() const { return played_; }
    // Tests: forget what was played (and that the unavailability was logged).
    void ResetRecord();

private:
    bool enabled_ = true;
    bool unavailableLogged_ = false;
    std::optional<Pattern> last_;
    int played_ = 0;
};

}  // namespace engine
