// The sound player over a small bank of its own: music state, unknown names, copy limits, looping
// sounds, volumes, the silent back end, a missing device or bank, and the SDL_mixer back end on
// SDL's dummy audio driver.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kBank = R"({
  "sounds": {
    "Hit": {"duration": 0.5, "maxCopies": 2, "minInterval": 0.05,
            "voices": [{"wave": "sine", "freq": 440, "length": 1, "envelope": {"sustain": 1}}]},
    "Tick": {"loop": true, "duration": 0.2, "voices": [{"wave": "triangle", "freq": 1800}]}
  },
  "music": {
    "Calm": {"tempo": 120, "beats": 4, "tracks": [{"wave": "sine", "step": 1, "pattern": "C4 E4 G4 E4"}]},
    "Drive": {"tempo": 120, "beats": 4, "tracks": [{"wave": "saw", "step": 1, "pattern": "A2 A2 A3 A2"}]}
  }
})";

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (previous.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }

private:
    std::string previous;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Assets::Root();
        root = fs::temp_directory_path() / ("ml-sound-" + std::to_string(::getpid()));
        fs::create_directories(root / "audio");
        std::ofstream(root / "audio" / "bank.json") << kBank;
        Assets::SetRoot(root);
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        player.Shutdown();
        Log::SetCapture(false);
        Assets::SetRoot(previousRoot);
        fs::remove_all(root);
    }

    SoundPlayer::Config Silent() {
        SoundPlayer::Config config;
        config.silent = true;
        config.clock = [this] { return now; };
        return config;
    }
    int LinesWith(const std::string& fragment) const {
        return static_cast<int>(
            std::count_if(Log::Captured().begin(), Log::Captured().end(),
                          [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
    }

    fs::path previousRoot, root;
    double now = 100.0;
    SoundPlayer player;
};

TEST_F(SoundPlayerTest, MusicStartsChangesAndStops) {
    player.Init(Silent());
    ASSERT_TRUE(player.IsSilent());
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_EQ(player.CurrentMusic(), "");

    player.PlayMusic("Calm");
    EXPECT_TRUE(player.IsMusicPlaying());
    EXPECT_EQ(player.CurrentMusic(), "Calm");
    player.PlayMusic("Drive");
    EXPECT_EQ(player.CurrentMusic(), "Drive");
    // An unknown track leaves the one playing alone.
    player.PlayMusic("Nope");
    EXPECT_EQ(player.CurrentMusic(), "Drive");
    player.StopMusic();
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_EQ(player.CurrentMusic(), "");
    player.StopMusic();
    player.PlayMusic("Calm");
    EXPECT_EQ(player.CurrentMusic(), "Calm");
}

TEST_F(SoundPlayerTest, UnknownNamesAreLoggedOnceAndPlayNothing) {
    player.Init(Silent());
    for (int i = 0; i < 3; ++i) {
        player.PlaySound("Nope");
        player.PlayMusic("Gone");
        // A sound is not a track and a track is not a sound.
        player.PlayMusic("Hit");
        player.PlaySound("Calm");
    }
    for (const char* name : {"\"Nope\"", "\"Gone\"", "\"Hit\"", "\"Calm\""})
        EXPECT_EQ(LinesWith(name), 1) << name;
    EXPECT_EQ(player.TimesPlayed("Nope"), 0);
    EXPECT_EQ(player.PlayingCopies("Nope"), 0);
    EXPECT_EQ(player.TimesPlayed("Calm"), 0);
    EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, CopiesOfOneSoundAreLimited) {
    player.Init(Silent());
    // "Hit" lasts 0.5 s, at most 2 copies, starts at least 0.05 s apart.
    const struct {
        double at;
        int copies, played;
    } steps[] = {
        {0.00, 1, 1},  // plays
        {0.01, 1, 1},  // too soon after the last start
        {0.06, 2, 2},  // a second copy
        {0.12, 2, 2},  // two already play
        {0.51, 2, 3},  // the first ended, so a new one starts
        {0.58, 2, 4},  // the second ended at 0.56
        {2.00, 0, 4},
    };
    for (const auto& step : steps) {
        now = 100.0 + step.at;
        if (step.at < 2.0) player.PlaySound("Hit");
        EXPECT_EQ(player.PlayingCopies("Hit"), step.copies) << "at " << step.at;
        EXPECT_EQ(player.TimesPlayed("Hit"), step.played) << "at " << step.at;
    }
}

TEST_F(SoundPlayerTest, ALoopingSoundPlaysOnceUntilStopped) {
    player.Init(Silent());
    player.PlaySound("Tick");
    now += 60.0;
    EXPECT_EQ(player.PlayingCopies("Tick"), 1);
    player.PlaySound("Tick");
    EXPECT_EQ(player.PlayingCopies("Tick"), 1);
    EXPECT_EQ(player.TimesPlayed("Tick"), 1);
    player.StopSound("Tick");
    EXPECT_EQ(player.PlayingCopies("Tick"), 0);
    player.StopSound("Nope");
}

TEST_F(SoundPlayerTest, VolumesAreClampedAndKept) {
    const std::pair<float, float> cases[] = {{0.5f, 0.5f},
                                             {-0.2f, 0.0f},
                                             {1.7f, 1.0f},
                                             {0.0f, 0.0f},
                                             {std::nanf(""), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f},
                                             {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& [in, out] : cases) {
        player.SetMusicVolume(in);
        player.SetSoundVolume(in);
        EXPECT_EQ(player.MusicVolume(), out) << in;
        EXPECT_EQ(player.SoundVolume(), out) << in;
    }
    // Set before Init (the profile may switch sounds off first) and kept through it.
    player.SetMusicVolume(0.0f);
    player.SetSoundVolume(0.25f);
    player.Init(Silent());
    EXPECT_EQ(player.MusicVolume(), 0.0f);
    EXPECT_EQ(player.SoundVolume(), 0.25f);
    // Switched off, music still counts as playing so that switching it on resumes it.
    player.PlayMusic("Calm");
    EXPECT_TRUE(player.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, NothingHappensBeforeInitOrAfterShutdown) {
    for (int round = 0; round < 2; ++round) {
        player.PlaySound("Hit");
        player.PlayMusic("Calm");
        player.StopSound("Hit");
        player.StopMusic();
        EXPECT_FALSE(player.IsInitialised());
        EXPECT_FALSE(player.IsMusicPlaying());
        EXPECT_EQ(player.TimesPlayed("Hit"), 0);
        player.Init(Silent());
        player.PlaySound("Hit");
        player.Shutdown();
    }
}

TEST_F(SoundPlayerTest, AnUnreadableBankIsLoggedAndLeavesNoEntries) {
    SoundPlayer::Config config = Silent();
    config.bank = "audio/missing.json";
    player.Init(config);
    EXPECT_TRUE(player.IsInitialised());
    EXPECT_TRUE(player.Bank().Empty());
    EXPECT_EQ(LinesWith("missing.json"), 1);
    player.PlaySound("Hit");
    EXPECT_EQ(player.TimesPlayed("Hit"), 0);

    std::ofstream(root / "audio" / "bad.json") << R"({"sounds": {"Hit": {"voices": [{"wave": "sine"}]}}})";
    config.bank = "audio/bad.json";
    player.Init(config);
    EXPECT_EQ(LinesWith("bad.json: sound \"Hit\": voices[0].freq: missing"), 1);
}

TEST_F(SoundPlayerTest, WithoutADeviceThePlayerIsSilentAndStillTracks) {
    const AudioDriver driver("no-such-driver");
    SoundPlayer::Config config = Silent();
    config.silent = false;
    player.Init(config);
    EXPECT_TRUE(player.IsSilent());
    EXPECT_EQ(LinesWith("sounds are silent"), 1);
    player.PlayMusic("Calm");
    EXPECT_EQ(player.CurrentMusic(), "Calm");
    player.PlaySound("Hit");
    EXPECT_EQ(player.PlayingCopies("Hit"), 1);
}

TEST_F(SoundPlayerTest, PlaysThroughTheMixerOnTheDummyDriver) {
    const AudioDriver driver("dummy");
    SoundPlayer::Config config = Silent();
    config.silent = false;
    player.Init(config);
    ASSERT_FALSE(player.IsSilent()) << "SDL's dummy audio driver did not open";

    player.PlayMusic("Calm");
    EXPECT_TRUE(player.IsMusicPlaying());
    player.PlayMusic("Drive");
    EXPECT_EQ(player.CurrentMusic(), "Drive");
    player.SetMusicVolume(0.3f);
    player.SetSoundVolume(0.6f);

    // The channels really play: a 0.5 s sound is still playing right after it starts, and the
    // copy limit holds against the mixer's own count.
    for (int i = 0; i < 4; ++i) {
        player.PlaySound("Hit");
        now += 0.06;
    }
    EXPECT_EQ(player.PlayingCopies("Hit"), 2);
    EXPECT_EQ(player.TimesPlayed("Hit"), 2);
    player.PlaySound("Tick");
    EXPECT_EQ(player.PlayingCopies("Tick"), 1);
    player.StopSound("Tick");
    EXPECT_EQ(player.PlayingCopies("Tick"), 0);

    // The device has one owner; a second player is silent until the first lets go.
    SoundPlayer second;
    second.Init(config);
    EXPECT_TRUE(second.IsSilent());
    EXPECT_EQ(LinesWith("already in use"), 1);
    second.Shutdown();
    player.StopMusic();
    player.Shutdown();
    second.Init(config);
    EXPECT_FALSE(second.IsSilent());
}

}  // namespace
}  // namespace engine
