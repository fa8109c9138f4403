/*
 * Runs the saved game timers against a faked device clock and simulated focus events, then checks
 * how much time they count. A test builds a TimeSchedule through the fixture's Run, starts its
 * tasks, moves the clock and asks the tasks how long they have run or have left. Calling Run again
 * acts as a restart: the old component is destroyed and a new one loads the same file, so only
 * what was saved carries over. Tasks have to be fetched again after a restart. Other tests cover
 * the time text, period parsing and the encoded task list without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ProfileFixture.h"
#include "core/AppFocusManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Writer.h"
#include "engine/platform/DeviceClock.h"
#include "profile/ChecksumTrailer.h"
#include "profile/ScheduleTaskFormat.h"
#include "profile/TimeSchedule.h"

using namespace std::chrono;
using engine::DeviceClock;

namespace {
// Local time two hours ahead of UTC, so that the day boundaries tested are local ones.
constexpr hours kOffset{2};

// Turns local wall time into the UTC instant the clock takes. With the two-hour offset, local
// 12:00 becomes 10:00 UTC, and local midnight falls at 22:00 UTC of the day before.
DeviceClock::Clock::time_point LocalMoment(sys_days day, seconds time) { return day + time - kOffset; }

// Builds a configuration entry that differs from the struct's defaults only in these three fields,
// so the tests using it do not depend on the game's own periods.
ScheduleData Schedule(ScheduleID id, std::string period, bool onlyOnline = false) {
    return {.id = id, .strPeriod = std::move(period), .onlyOnline = onlyOnline};
}

struct TimeScheduleFixture : ProfileFixture {
    // Null until the first Run; afterwards the object that the next Run must destroy.
    engine::GameObject* managers = nullptr;

    void SetUp() override {
        ProfileFixture::SetUp();
        AppFocusManager::Reset();
        // The scene's builder adds nothing, so the timers object comes from Run alone.
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        // Local noon leaves twelve hours to midnight. Tests that don't set their own time rely on
        // this when they step over a day boundary.
        DeviceClock::SetFake(LocalMoment(sys_days{2026y / 5 / 10}, hours{12}), kOffset);
    }
    void TearDown() override {
        // The fake clock and the focus state are static and would leak into the next test, for
        // example as a pause that was never ended.
        DeviceClock::ClearFake();
        AppFocusManager::Reset();
        ProfileFixture::TearDown();
    }

    // A new run of the game: the old timers object goes, a new one loads the file.
    TimeSchedule& Run(std::vector<ScheduleData> schedules = ScheduleData::Defaults()) {
        // Destroyed at once, before the successor exists. Task pointers taken from the earlier run
        // must not be used after this.
        if (managers) engine::GameObject::DestroyImmediate(managers);
        managers = &engine::GameObject::Create("Managers");
        auto& timers = managers->AddComponent<TimeSchedule>();
        // The configuration has to be in place before Init, which sets up the tasks from it and
        // from the stored file.
        timers.scheduleDatas = std::move(schedules);
        timers.Init();
        return timers;
    }
    // A negative step sets the clock back.
    static void Advance(seconds by) { DeviceClock::AdvanceFake(by); }
    std::filesystem::path File() const { return folder / "TimeSchedulePath"; }
};
}  // namespace

// Fractions are cut, not rounded, and negative time reads as zero. 18189 s is 5 h + 3 min + 9 s,
// giving 05:03:09. From one day on only days and hours remain: 183600 s is 2 x 86400 + 3 x 3600.
TEST(TimeScheduleText, ReadsAsTheShopShowsIt) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},
        {45, "45s"},
        {59.9, "59s"},
        {60, "1m 0s"},
        {725, "12m 5s"},
        {3599, "59m 59s"},
        {3600, "01:00:00"},
        {18189, "05:03:09"},
        {86399, "23:59:59"},
        {90000, "1 days 1 hours"},
        {183600, "2 days 3 hours"},
        {-5, "0s"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeSchedule::GetStringTime(c.seconds), c.text) << c.seconds;
}

// Fields are read from the left as days, hours, minutes and seconds, so the short "0:0:5" means
// five minutes, 300 s. A field that is no number or overflows counts as 0 while the others still
// count; a fifth field is ignored, and a negative period ends up as 0.
TEST(TimeSchedulePeriod, ParsesDaysHoursMinutesSeconds) {
    const struct {
        const char* period;
        double seconds;
    } cases[] = {
        {"1:0:0:0", 86400},
        {"0:1:2:3", 3723},
        {"0:0:x:5", 5},
        {"0:0:5", 300},
        {"", 0},
        {"0:0:0:-30", 0},
        {"2:0:0:0:9", 172800},
        {"99999999999999999999:0:0:1", 1},
    };
    for (const auto& c : cases) {
        // A count of 4 splits the period into quarters: 3723 s gives 930.75 s each, which a double
        // holds exactly, so plain equality works.
        ScheduleData data{.strPeriod = c.period, .timeUpCount = 4};
        data.Compute();
        EXPECT_EQ(data.totalPeriodSeconds, c.seconds) << c.period;
        EXPECT_EQ(data.onePeriodSeconds, c.seconds / 4) << c.period;
    }
    // A count of zero leaves the period whole.
    ScheduleData noCount{.strPeriod = "0:0:1:0", .timeUpCount = 0};
    noCount.Compute();
    EXPECT_EQ(noCount.onePeriodSeconds, 60) << "no division by zero";
}

// What ends this timer is the change of local date, not a fixed length. Started at 23:59:30 it has
// 30 s left. The second case crosses into a new year, where the day of the year falls from 365 to
// 1, so comparing that number alone would keep the timer running.
TEST_F(TimeScheduleFixture, ADailyTimerEndsAtLocalMidnight) {
    const struct {
        sys_days day;
        seconds startedAt;
        seconds later;
        double remainBefore;
    } cases[] = {
        {sys_days{2026y / 5 / 10}, hours{23} + minutes{59} + seconds{30}, seconds{31}, 30},
        {sys_days{2026y / 12 / 31}, hours{23}, hours{2}, 3600},  // a later year, an earlier day of it
    };
    for (const auto& c : cases) {
        // Set before Run, because loading already looks at the current time.
        DeviceClock::SetFake(LocalMoment(c.day, c.startedAt), kOffset);
        TimeSchedule& timers = Run();
        ScheduleTask& today = *timers.GetScheduleTask(ScheduleID::AdsWatchToday);
        // In the second round Run loads the file left by the first, whose timer has ended; Start
        // sets it going again from the new date.
        today.Start();
        EXPECT_DOUBLE_EQ(today.remainSeconds(), c.remainBefore);
        EXPECT_FALSE(today.IsFinished());
        Advance(c.later);
        EXPECT_TRUE(today.IsFinished());
        EXPECT_EQ(today.remainSeconds(), 0);
    }
}

TEST_F(TimeScheduleFixture, ATimerRunsItsPeriodOnceStarted) {
    TimeSchedule& timers = Run();
    ScheduleTask& cooldown = *timers.GetScheduleTask(ScheduleID::AdsWatchDelay);
    EXPECT_FALSE(cooldown.started) << "the cooldown does not run before the first video";
    // A timer that was never started counts as finished, so nothing has to be waited for at first.
    EXPECT_TRUE(cooldown.IsFinished());
    cooldown.Start();
    Advance(seconds{120});
    EXPECT_DOUBLE_EQ(cooldown.runSeconds(), 120);
    // Run and remaining time add up to the 300 s period: 120 + 180.
    EXPECT_DOUBLE_EQ(cooldown.remainSeconds(), 180);
    Advance(seconds{180});
    EXPECT_TRUE(cooldown.IsFinished());
    Advance(hours{5});
    EXPECT_DOUBLE_EQ(cooldown.runSeconds(), 300) << "run time stops at the period";
}

// Returning from the background moves the start time forward by the time away. Five minutes
// played, ten away and an hour's period leave 55 minutes.
TEST_F(TimeScheduleFixture, BackgroundTimeDoesNotCount) {
    TimeSchedule& timers = Run({Schedule(ScheduleID::AdsWatchDelay, "0:1:0:0")});
    int shifted = 0;
    // Counts how often the start times are shifted. Two shifts for one absence would take the ten
    // minutes off twice.
    timers.OnResetStartTime.Add([&] { ++shifted; });
    ScheduleTask& task = *timers.GetScheduleTask(ScheduleID::AdsWatchDelay);
    task.Start();
    Advance(minutes{5});
    AppFocusManager::OnApplicationFocus(false);
    EXPECT_TRUE(AppFocusManager::IsPaused());
    AppFocusManager::OnApplicationPause(true);  // minimised after losing focus: one pause
    Advance(minutes{10});
    // Ends the pause by itself, although the lost focus is never reported as regained.
    AppFocusManager::OnApplicationPause(false);
    EXPECT_DOUBLE_EQ(task.remainSeconds(), 55 * 60);
    EXPECT_EQ(shifted, 1);
    EXPECT_FALSE(AppFocusManager::IsPaused());

    // The shift is stored: a restart goes on from there.
    TimeSchedule& again = Run({Schedule(ScheduleID::AdsWatchDelay, "0:1:0:0")});
    EXPECT_DOUBLE_EQ(again.GetScheduleTask(ScheduleID::AdsWatchDelay)->remainSeconds(), 55 * 60);
}

// The exception to the background rule. Shifting the 20:00 start by the eight hours away would put
// it at 04:00 on the new day, and the timer would then wait for another midnight.
TEST_F(TimeScheduleFixture, ANightInTheBackgroundStillEndsTheDailyTimer) {
    DeviceClock::SetFake(LocalMoment(sys_days{2026y / 5 / 10}, hours{20}), kOffset);
    ScheduleTask& today = *Run().GetScheduleTask(ScheduleID::AdsWatchToday);
    Advance(hours{3} + minutes{50});
    AppFocusManager::OnApplicationPause(true);
    Advance(hours{8});  // 07:50 the next morning
    AppFocusManager::OnApplicationPause(false);
    EXPECT_TRUE(today.IsFinished()) << "the new day's reset is due";
}

// Gaining focus normally takes the run time back to what was stored when focus was lost. Here that
// is 60 s, but twenty more minutes were played afterwards, so the new run must show 1260 s.
TEST_F(TimeScheduleFixture, ANewRunsFirstFocusDoesNotWindBackTimePlayed) {
    const std::vector<ScheduleData> hour{Schedule(ScheduleID::AdsWatchDelay, "0:1:0:0")};
    ScheduleTask* task = Run(hour).GetScheduleTask(ScheduleID::AdsWatchDelay);
    task->Start();
    Advance(minutes{1});
    AppFocusManager::OnApplicationFocus(false);  // stores 60 s run
    AppFocusManager::OnApplicationFocus(true);
    Advance(minutes{20});  // played on, then the process was ended without a pause

    task = Run(hour).GetScheduleTask(ScheduleID::AdsWatchDelay);
    // No loss of focus came before this in the new run, so there is no absence to subtract.
    AppFocusManager::OnApplicationFocus(true);  // the window's first focus in the new run
    EXPECT_DOUBLE_EQ(task->runSeconds(), 21 * 60);
}

// Two timers with the same one-hour period differ only in the online flag. After ten minutes of
// play and thirty closed, the plain one has run 40 minutes and the online one 10.
TEST_F(TimeScheduleFixture, OnlyOnlineTimersDropTheTimeTheGameWasClosed) {
    const std::vector<ScheduleData> schedules{Schedule(ScheduleID::AdsWatchToday, "0:1:0:0"),
                                              Schedule(ScheduleID::AdsWatchDelay, "0:1:0:0", true)};
    TimeSchedule& timers = Run(schedules);
    timers.GetScheduleTask(ScheduleID::AdsWatchToday)->Start();
    timers.GetScheduleTask(ScheduleID::AdsWatchDelay)->Start();
    Advance(minutes{10});
    // Never followed by a resume, as when the process ends while in the background.
    AppFocusManager::OnApplicationPause(true);
    Advance(minutes{30});  // closed in the background

    TimeSchedule& again = Run(schedules);
    EXPECT_DOUBLE_EQ(again.GetScheduleTask(ScheduleID::AdsWatchToday)->runSeconds(), 40 * 60)
        << "wall-clock timers count the closed time";
    EXPECT_DOUBLE_EQ(again.GetScheduleTask(ScheduleID::AdsWatchDelay)->runSeconds(), 10 * 60);
    // Only the timer with the online flag belongs in this list.
    ASSERT_EQ(again.onlineTasks.size(), 1u);
    EXPECT_EQ(again.onlineTasks[0]->id, ScheduleID::AdsWatchDelay);
}

// With the start three days in the future, period minus elapsed time would give 300 + 259200 s;
// the result is capped at the period.
TEST_F(TimeScheduleFixture, AClockSetBackNeverLengthensATimer) {
    TimeSchedule& timers = Run();
    ScheduleTask& cooldown = *timers.GetScheduleTask(ScheduleID::AdsWatchDelay);
    cooldown.Start();
    Advance(-hours{24 * 3});
    EXPECT_DOUBLE_EQ(cooldown.remainSeconds(), 300) << "at most its period, not three days";

    // At the next start the timer starts again from now and runs out in its period.
    ScheduleTask& reloaded = *Run().GetScheduleTask(ScheduleID::AdsWatchDelay);
    // Loading must replace the future start time. The cap alone would show 300 s here too, but the
    // timer would not end 300 s later.
    EXPECT_DOUBLE_EQ(reloaded.remainSeconds(), 300);
    Advance(seconds{300});
    EXPECT_TRUE(reloaded.IsFinished());
}

TEST_F(TimeScheduleFixture, TimersSurviveARestartAndANewDay) {
    TimeSchedule& timers = Run();
    timers.GetScheduleTask(ScheduleID::AdsWatchDelay)->Start();
    // Running without a call to Start, unlike the cooldown.
    EXPECT_FALSE(timers.GetScheduleTask(ScheduleID::AdsWatchToday)->IsFinished());
    Advance(seconds{100});

    TimeSchedule& again = Run();
    EXPECT_DOUBLE_EQ(again.GetScheduleTask(ScheduleID::AdsWatchDelay)->remainSeconds(), 200);
    EXPECT_TRUE(again.readReport().sealed);
    // From 12:01:40 to 00:01:40 on the next day.
    Advance(hours{12});  // past midnight
    EXPECT_TRUE(Run().GetScheduleTask(ScheduleID::AdsWatchToday)->IsFinished());
}

// A task new to the file is created from its configuration, and one no longer configured is
// dropped from the file.
TEST_F(TimeScheduleFixture, TheFileFollowsTheConfiguration) {
    std::vector<ScheduleData> three = ScheduleData::Defaults();
    three.push_back({.id = ScheduleID::DailyReward,
                     .strPeriod = "0:0:1:0",
                     .forceFinishFirstTime = true,
                     .autoStart = true});
    TimeSchedule& timers = Run(three);
    ScheduleTask& reward = *timers.GetScheduleTask(ScheduleID::DailyReward);
    EXPECT_TRUE(reward.started);
    EXPECT_TRUE(reward.IsFinished()) << "a new timer of this schedule starts finished";
    // The clock has not moved, so the one-minute period cannot have passed. The stored record is
    // what keeps the forced finish from being applied again.
    EXPECT_FALSE(Run(three).GetScheduleTask(ScheduleID::DailyReward)->IsFinished())
        << "only in the run that created it";

    Run();  // the schedule was removed from the configuration
    // Read straight after Run, so loading itself must have written the shortened list.
    const std::string bytes = engine::test::ReadFile(File());
    const auto stored = DataPersistent::Decode<ScheduleTaskFormat::Tasks>(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(stored.list.size(), 2u);
    EXPECT_EQ(stored.list[0].id, ScheduleID::AdsWatchToday);
    EXPECT_EQ(stored.list[1].id, ScheduleID::AdsWatchDelay);
}

TEST_F(TimeScheduleFixture, ADamagedFileIsKeptAsideAndTheTimersStartAfresh) {
    User::Instance().Init();
    // Kept to prove at the end that recovering the timers leaves the profile alone.
    const std::string profile = StoredBytes();
    ScheduleTask* cooldown = Run().GetScheduleTask(ScheduleID::AdsWatchDelay);
    cooldown->Start();
    // Each Start saves, and a save keeps the one before it as the backup. After two, the backup
    // also holds a started cooldown, which the check below depends on.
    cooldown->Start();  // a second save, so a previous copy exists

    // Main copy damaged: the previous copy is read.
    std::string bytes = engine::test::ReadFile(File());
    // XOR with a non-zero mask is certain to change the byte while the file keeps its length.
    bytes[bytes.size() / 2] ^= 0x5A;
    engine::test::WriteFile(File(), bytes);
    TimeSchedule& fromBackup = Run();
    EXPECT_TRUE(fromBackup.readReport().fromBackup);
    EXPECT_TRUE(fromBackup.GetScheduleTask(ScheduleID::AdsWatchDelay)->started);
    ASSERT_EQ(fromBackup.readReport().movedAside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(fromBackup.readReport().movedAside[0]));

    // Both copies damaged: fresh timers, saved at once; nothing else in the folder is touched.
    engine::test::WriteFile(File(), "not a stream");
    engine::test::WriteFile(engine::AtomicFile::BackupPath(File()), "nor this");
    TimeSchedule& fresh = Run();
    EXPECT_EQ(fresh.readReport().movedAside.size(), 2u);
    EXPECT_FALSE(fresh.GetScheduleTask(ScheduleID::AdsWatchDelay)->started);
    // Another restart finds a readable file, which it could not if the new timers existed only in
    // memory.
    EXPECT_TRUE(Run().readReport().failure.empty()) << "the fresh timers were saved";
    EXPECT_EQ(StoredBytes(), profile);
}

// Values away from their defaults show that the fields are really stored. The start time is too
// large for 32 bits, so a narrowed field would fail.
TEST(ScheduleTaskFormat, RoundTripsAndRefusesOtherStreams) {
    ScheduleTaskFormat::Tasks tasks;
    tasks.list.push_back({});
    tasks.list[0].id = ScheduleID::AdsWatchDelay;
    tasks.list[0].startTime = 638'000'000'000'000'000;
    tasks.list[0].started = true;
    tasks.list[0].usedPeriodCount = 7;
    tasks.list[0].onlineSeconds = 12.5;
    const auto back = ScheduleTaskFormat::Decode(ScheduleTaskFormat::Encode(tasks));
    ASSERT_EQ(back.list.size(), 1u);
    EXPECT_EQ(back.list[0].id, ScheduleID::AdsWatchDelay);
    EXPECT_EQ(back.list[0].startTime, tasks.list[0].startTime);
    EXPECT_TRUE(back.list[0].started);
    EXPECT_EQ(back.list[0].usedPeriodCount, 7);
    EXPECT_EQ(back.list[0].onlineSeconds, 12.5);

    using namespace engine::nrbf;
    // Has the right class name but declares started as an integer, so the name alone must not be
    // enough to accept it.
    const ClassType other = Writer::Class("ScheduleTask", "Assembly-CSharp", {{"started", TypeRef::Int32()}});
    const ClassType notTask = Writer::Class("UserHero", "Assembly-CSharp", {{"level", TypeRef::Int32()}});
    Writer a, b, c;
    const std::vector<std::uint8_t> wrongType = a.Finish(a.List(other, {a.New(other, {1})}));
    const std::vector<std::uint8_t> wrongEntry = b.Finish(b.List(notTask, {b.New(notTask, {1})}));
    // A single object where the format expects a list at the root.
    const std::vector<std::uint8_t> wrongRoot = c.Finish(c.New(notTask, {1}));
    for (const auto* stream : {&wrongType, &wrongEntry, &wrongRoot})
        EXPECT_THROW(ScheduleTaskFormat::Decode(*stream), FormatError);
}
