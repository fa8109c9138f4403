/*
 * Runs the built game as a separate process, mostly without a window, and judges it from outside:
 * by its exit code, its printed text, the pixels of its screenshot and the profile it saves. The
 * fixture gives a test a scratch folder and a helper that plays the game and returns the last
 * frame decoded, so that single pixels can be examined. Input comes from scripts of timed lines
 * such as "9 tap 270 918", with a fixed seed to make runs repeatable. Runs that use the same data
 * folder continue the same profile, so a test that needs a new player removes that folder or takes
 * another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Renderer.h"
#include "profile/UserDataFormat.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {
// Ints and not bytes, so a failed comparison prints numbers and not characters.
struct Pixel {
    int r, g, b;
};
// Rows follow one another with four bytes a pixel, the fourth being dropped. In a picture 540
// wide, (120, 798) starts at byte (798 * 540 + 120) * 4 = 1724160. The point must lie inside the
// picture.
Pixel At(const engine::Image32& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2]};
}

struct HeadlessRun : ::testing::Test {
    const ScratchFolder scratch{"ml-e2e"};
    // Has to stay below scratch: members are initialised in the order of their declaration, and
    // this one refers into it.
    const fs::path& dir = scratch.path;
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failure the picture may be empty, so a caller should check its size before reading
    // pixels. Calls within a test share the data folder, so the second starts from the profile the
    // first left.
    engine::Image32 Shot(const std::string& name, const std::string& arguments) {
        const fs::path png = dir / name;
        const RunResult run =
            RunGame("--no-tutorial --headless --seed 7 --data-dir " + (dir / "data").string() +
                    " --screenshot " + png.string() + " " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        engine::Image32 image;
        std::string error;
        EXPECT_TRUE(engine::ReadPng(png, image, error)) << error;
        return image;
    }
};
}  // namespace

TEST_F(HeadlessRun, LoadingBarPartFilledThenTheBattleScene) {
    // 0.4 s in: the progress is about a quarter of the bar (the bar spans x 85..455 at y 798); with
    // no app-open ad to wait for, the battle scene is loading by then.
    const engine::Image32 loading = Shot("loading.png", "--seconds 0.4");
    // Stops the test here if the picture is missing or of another size, as the pixel positions
    // below count on 540 x 960.
    ASSERT_EQ(loading.width, 540);
    ASSERT_EQ(loading.height, 960);
    // The bar is 370 wide, so a quarter of it ends near x = 177: 120 lies in the filled part and
    // 400 well beyond it.
    const Pixel filled = At(loading, 120, 798), empty = At(loading, 400, 798);
    EXPECT_GT(filled.r, 200) << "the filled part of the bar is gold";
    EXPECT_GT(filled.g, 140);
    EXPECT_LT(empty.r, 80) << "the rest of the bar is still dark";

    // After the load and the fade: the board on the grass.
    const engine::Image32 battle = Shot("battle.png", "--seconds 9.5");
    const Pixel playerSlot = At(battle, 270, 700), field = At(battle, 270, 880);
    EXPECT_GT(playerSlot.g, playerSlot.r) << "a player slot on green";
    EXPECT_GT(playerSlot.g, 150);
    EXPECT_GT(field.g, 90);
    // The same point that was gold during loading; it must no longer have that colour.
    const Pixel bar = At(battle, 120, 798);
    EXPECT_FALSE(bar.r > 200 && bar.g > 140 && bar.b < 90) << "the loader is gone";
}

// Storage the player cannot write to: the game still plays, says on screen that progress cannot
// be saved, and the save inspector still reads the profile there.
TEST_F(HeadlessRun, AReadOnlyDataFolderPlaysOnWithANotice) {
    const fs::path data = dir / "data";
    // Made while the folder can still be written, so that there is a profile to load and to show
    // later.
    ASSERT_EQ(RunGame("--no-render --frames 5 --data-dir " + data.string()).exitCode, 0);
    // Root writes anywhere: the runs go as an unprivileged user that owns nothing there.
    const bool root = ::geteuid() == 0;
    if (root && std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to drop root";
    // Put in front of both programs' command lines. Clearing the groups matters too, as a group
    // kept from root could still give access.
    const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The other user must be able to write the screenshot here, beside the data folder.
    fs::permissions(dir, fs::perms::all);
    // Without the write bits no file can be created, renamed or deleted in the folder. The execute
    // bits stay, because without them the files inside could not be opened at all.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The files need it as well: a read-only folder does not stop a writable file in it from being
    // overwritten in place.
    for (const auto& entry : fs::directory_iterator(data))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto run = [&](const std::string& program, const std::string& arguments) {
        return RunProgram(program, arguments, as);
    };
    const fs::path png = dir / "readonly.png";
    const RunResult game = run("merge-legion", "--headless --seed 7 --seconds 9.5 --data-dir " +
                                                   data.string() + " --screenshot " + png.string());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("playing on without saving"), std::string::npos) << game.output;
    engine::Image32 shot;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(png, shot, error)) << error;
    const Pixel banner = At(shot, 20, 14);
    EXPECT_LT(banner.r, 80) << "the dark banner over the top of the screen";
    EXPECT_LT(banner.g, 60);
    EXPECT_LT(banner.b, 50);
    int gold = 0;  // the line's letters
    // Counts gold pixels along one row of the banner, 340 points from x = 100 to 439. More than 20
    // of them means text is drawn there, without depending on the exact letters.
    for (int x = 100; x < 440; ++x) {
        const Pixel p = At(shot, x, 14);
        if (p.r > 200 && p.g > 150 && p.b < 140) ++gold;
    }
    EXPECT_GT(gold, 20) << "with its line of text";

    const RunResult show = run("savetool", "show --data-dir " + data.string());
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("\"sessionCount\""), std::string::npos) << show.output;
    EXPECT_EQ(show.output.find("error"), std::string::npos)
        << "reading needs no write access: " << show.output;
    // Deleting files needs write permission on their folder, so it is given back before the
    // scratch folder is cleaned up.
    fs::permissions(data, fs::perms::owner_all);
}

// Covers options that are unknown, out of range or exclude each other, and files or a display that
// cannot be used. The message must name the cause, not just the exit code.
TEST_F(HeadlessRun, CommandLineErrors) {
    const struct {
        const char* arguments;
        // 2 for a command line or an input script that cannot be used; 1 where the options are
        // valid but the run fails, as with missing assets, no display or a recording that cannot
        // be written.
        int exitCode;
        const char* says;
    } cases[] = {
        {"--bogus", 2, "usage: merge-legion"},
        {"--frames 0", 2, "usage: merge-legion"},
        {"--frames 10 --seconds 2", 2, "usage: merge-legion"},
        {"--headless --no-render", 2, "usage: merge-legion"},
        {"--window 12by34", 2, "--window"},
        {"--theme summer", 2, "usage: merge-legion"},
        {"--headless --frames 2 --assets /nonexistent/ml-assets", 1, "/nonexistent/ml-assets"},
        {"--headless --frames 2 --input-script /nonexistent/script.txt", 2, "script.txt"},
        {"--frames 2 --data-dir /tmp/ml-e2e-nodisplay", 1, "--headless"},
        {"--headless --frames 2 --data-dir /tmp/ml-e2e-rec --record /nonexistent/ml/r.txt", 1,
         "r.txt: cannot be written"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(HeadlessRun, SameSeedSameFrame) {
    const RunResult simulation = RunGame("--no-render --frames 30 --data-dir " + (dir / "data").string());
    EXPECT_EQ(simulation.exitCode, 0) << simulation.output;
    // With --no-render there is no picture to save, so asking for one must end with 1 and not pass
    // silently.
    const RunResult noPixels = RunGame("--no-render --frames 3 --screenshot " + (dir / "x.png").string() +
                                       " --data-dir " + (dir / "data").string());
    EXPECT_EQ(noPixels.exitCode, 1) << "a screenshot that cannot be taken is a failure";
    const engine::Image32 one = Shot("one.png", "--frames 40");
    // Starts from the profile the first shot left, and must still give the same picture: same
    // seed, same 40 frames.
    const engine::Image32 two = Shot("two.png", "--frames 40");
    EXPECT_EQ(one.rgba, two.rgba);
}

// The game without --data-dir keeps its profile in the player's data folder; under the tests that is
// a folder of the test program's own, never the home folder of whoever runs them.
TEST_F(HeadlessRun, ARunWithoutADataFolderStaysInTheTestsOwnFolder) {
    // The game inherits this process's environment, so what is read here is what it will use.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(dataHome, nullptr);
    ASSERT_NE(home, nullptr);
    const fs::path tmp = fs::temp_directory_path();
    // rfind with position 0 tries the match at the start alone, so a result of 0 means the path
    // begins with the temporary folder.
    EXPECT_EQ(fs::path(dataHome).string().rfind(tmp.string(), 0), 0u) << dataHome;
    EXPECT_EQ(fs::path(home).string().rfind(tmp.string(), 0), 0u) << home;
    const fs::path profile = fs::path(dataHome) / "merge-legion" / "UserDataPath";
    // Cleared first, so that finding the profile afterwards proves that this run wrote it.
    fs::remove_all(profile.parent_path());
    const RunResult run = RunGame("--no-render --frames 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(profile)) << run.output;
    fs::remove_all(profile.parent_path());
}

TEST_F(HeadlessRun, ScriptCoordinatesAreLogicalSoTheyHitTheSameButtonAtEveryWindowSize) {
    const fs::path script = dir / "battle.txt";
    std::ofstream(script) << "9 tap 270 918\n";  // the Battle button on the 540 x 960 screen
    // The logical size itself, twice and two thirds of it, and one that is wider in proportion,
    // where scaling alone would not put the tap in the right place.
    for (const char* window : {"540x960", "1080x1920", "360x640", "600x960"}) {
        // A new profile each time, so the battle that starts is level 0 at each size.
        fs::remove_all(dir / "data");
        const RunResult run =
            RunGame("--no-tutorial --no-render --seed 2 --seconds 9.5 --window " + std::string(window) +
                    " --data-dir " + (dir / "data").string() + " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("level_start 0"), std::string::npos)
            << window << ": the battle did not start\n"
            << run.output;
    }
}

TEST_F(HeadlessRun, ARecordedSessionReplaysToTheSameScreenAndProfile) {
    // A session with wandering, a drag off the board, the back key and the Battle button, played to
    // the reward of the first battle; then replayed from its recording alone.
    const fs::path script = dir / "session.txt", recording = dir / "recorded.txt";
    std::ofstream(script) << "8.2 move 100 100\n8.3 down 270 700\n8.35 move 280 650\n8.4 move 300 500\n"
                             "8.45 up 300 500\n8.5 back\n9 tap 270 918\n";
    // The seed is the same for both runs, but each has a data folder under its own name, so the
    // replay starts as a new player and cannot borrow the live run's profile.
    const auto play = [&](const std::string& name, const std::string& arguments) {
        const RunResult run =
            RunGame("--no-tutorial --headless --seed 3 --data-dir " + (dir / name).string() +
                    " --screenshot " + (dir / (name + ".png")).string() + " " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    };
    const RunResult live =
        play("live", "--seconds 25 --input-script " + script.string() + " --record " + recording.string());
    // Makes sure the session got as far as changing the profile; otherwise comparing the two
    // profiles would show little.
    ASSERT_NE(live.output.find("Reward 1300"), std::string::npos) << live.output;
    std::ifstream in(recording);
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(recorded.find("--seed 3"), std::string::npos) << recorded;
    const std::string ending = "replay with --frames ";
    ASSERT_NE(recorded.find(ending), std::string::npos) << recorded;
    // Everything after the marker, which may be more than the number; stoi reads the leading
    // digits and stops at the first other character.
    const std::string frames = recorded.substr(recorded.find(ending) + ending.size());
    // 25 seconds at 60 frames a second are 1500 frames.
    EXPECT_EQ(std::stoi(frames), 25 * 60);

    // Turning the number back into text drops whatever followed it in the recording, which would
    // otherwise end up in the command line.
    play("replay", "--frames " + std::to_string(std::stoi(frames)) + " --input-script " + recording.string());
    const auto bytes = [](const fs::path& file) {
        std::ifstream f(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(f), {}};
    };
    const std::string liveShot = bytes(dir / "live.png");
    // A file that cannot be opened reads as an empty string, so two missing screenshots would
    // compare as equal without this check.
    EXPECT_FALSE(liveShot.empty());
    // Compared inside EXPECT_TRUE so that a difference does not print both files byte by byte.
    EXPECT_TRUE(liveShot == bytes(dir / "replay.png")) << "the last frames differ";
    EXPECT_TRUE(bytes(dir / "live" / "UserDataPath") == bytes(dir / "replay" / "UserDataPath"))
        << "the saved profiles differ";
}

TEST_F(HeadlessRun, TheSettingsPopupSwitchesTheMusicOffAndTheBackKeyClosesIt) {
    // Settings button, the music switch, the back key, then the Battle button: the popup let the
    // board go when it closed.
    const fs::path script = dir / "settings.txt";
    std::ofstream(script) << "9 tap 500 37\n9.8 tap 388 317\n10.3 back\n11 tap 270 918\n";
    // Ends half a second after the Battle press, enough for the start to be logged.
    const RunResult run = RunGame("--no-tutorial --no-render --seed 2 --seconds 11.5 --data-dir " +
                                  (dir / "data").string() + " --input-script " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level_start 0"), std::string::npos) << "the battle did not start\n"
                                                                   << run.output;
    std::ifstream in(dir / "data" / "UserDataPath", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The span only refers to the characters in bytes, which must stay alive while Decode reads
    // them.
    const UserData stored =
        UserDataFormat::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(stored.items.at(ItemID::Music), 0) << "the choice is saved";
    // The other switch keeps its value, so the tap changed the music and nothing beside it.
    EXPECT_EQ(stored.items.at(ItemID::Sound), 1);
}
