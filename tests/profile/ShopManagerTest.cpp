// The shop's stored state: the daily limit of shop videos and the cooldown between them, both on
// the timers, across restarts and a new day; a damaged shop file; old files repaired.
#include <gtest/gtest.h>

#include <chrono>

#include "ProfileFixture.h"
#include "core/AppFocusManager.h"
#include "core/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "engine/platform/DeviceClock.h"
#include "profile/ChecksumTrailer.h"
#include "profile/ShopManager.h"
#include "profile/TimeSchedule.h"

using namespace std::chrono;
using engine::DeviceClock;

namespace {
// Takes the shop and its timers through restarts and day changes on a faked clock that starts four
// hours before local midnight. Each Run destroys the managers and builds them again, so a new shop
// has to pick up its count and cooldown from the files in the scratch folder. The tests move the
// clock, count videos and compare the shop's answers with what was stored. Damage and repair are
// tested by writing a file before a Run, and the last test exercises the stored format alone, in
// memory.
constexpr hours kOffset{2};  // local time ahead of UTC: the day boundary is a local one

struct ShopFixture : ProfileFixture {
    engine::GameObject* managers = nullptr;
    int notices = 0;
    engine::EventToken token{};

    void SetUp() override {
        ProfileFixture::SetUp();
        AppFocusManager::Reset();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        // 20:00 local time.
        DeviceClock::SetFake(sys_days{2026y / 5 / 10} + hours{20} - kOffset, kOffset);
        // Comes after the clock is faked, so the profile's start does not depend on the real time.
        User::Instance().Init();
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        token = GameEvent::OnShopNotice.Add([this] { ++notices; });
    }
    void TearDown() override {
        GameEvent::OnShopNotice.Remove(token);
        DeviceClock::ClearFake();
        AppFocusManager::Reset();
        ProfileFixture::TearDown();
    }
    // A new run of the game: timers first, then the shop, as the start-up does.
    ShopManager& Run() {
        // The shop from an earlier Run dies with its object. A test that restarts must therefore
        // take the new reference and not use the old one.
        if (managers) engine::GameObject::DestroyImmediate(managers);
        managers = &engine::GameObject::Create("Managers");
        managers->AddComponent<TimeSchedule>().Init();
        auto& shop = managers->AddComponent<ShopManager>();
        shop.Init();
        return shop;
    }
    // Moves only the clock; no frame or update runs, so the timers have to work from the clock
    // when they are asked.
    static void Advance(seconds by) { DeviceClock::AdvanceFake(by); }
    std::filesystem::path File() const { return folder / "ShopManagerPath"; }
    // Encode gives the bare stream, so the trailer is added here as in a real shop file. This
    // hides the fixture's Store for profiles, while StoredBytes still reads the profile.
    void Store(const UserShopData& data) const {
        std::vector<std::uint8_t> bytes = UserShopDataFormat::Encode(data);
        ChecksumTrailer::Seal(bytes);
        engine::test::WriteFile(File(), std::string(bytes.begin(), bytes.end()));
    }
    // Reads the file itself, so a test can tell a saved change from one that exists only in
    // memory.
    UserShopData StoredShop() const {
        const std::string bytes = engine::test::ReadFile(File());
        return DataPersistent::Decode<UserShopData>(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), false);
    }
};

// Keeps the list's order, so comparing the result checks the order of the packs as well.
std::vector<ItemID> Ids(const UserShopData& data) {
    std::vector<ItemID> ids;
    for (const UserShopItem& item : data.listUserShopItem) ids.push_back(item.id);
    return ids;
}
}  // namespace

// No shop file exists before this Run, and no video is counted, so the file found at the end was
// written by Init.
TEST_F(ShopFixture, ANewPlayerCanClaimAtOnceAndTheFreshStateIsSaved) {
    ShopManager& shop = Run();
    EXPECT_EQ(shop.AdsWatchToday(), 0);
    EXPECT_EQ(Ids(shop.userShopData), (std::vector<ItemID>{ItemID::pack_gold_1, ItemID::pack_gold_2}));
    EXPECT_NE(shop.GetPack(ItemID::pack_gold_2), nullptr);
    EXPECT_EQ(shop.GetPack(ItemID::pack_remove_ads), nullptr);
    EXPECT_TRUE(shop.CanClaimVideo()) << "the cooldown has not run yet";
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(ShopFixture, TheCooldownAndTheDailyLimitGoOnAcrossARestartAndANewDayResetsTheCount) {
    ShopManager* shop = &Run();
    // The clock stands at 20:00. One notice in total also shows that the first Run raised none.
    shop->CountVideo();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(shop->CanClaimVideo()) << "the cooldown runs after a claim";
    Advance(minutes{2});
    // Two of the five minutes have passed, so 300 - 120 = 180 seconds remain; a cooldown started
    // afresh would show 300.
    shop = &Run();  // quit and start again two minutes into the five-minute cooldown
    EXPECT_EQ(shop->AdsWatchToday(), 1);
    EXPECT_FALSE(shop->CanClaimVideo()) << "the cooldown goes on where it was";
    EXPECT_NEAR(ShopManager::CooldownTimer()->remainSeconds(), 180, 1);
    Advance(minutes{3});
    EXPECT_TRUE(shop->CanClaimVideo());

    // The first video is already counted, so this makes videos 2 to 5. Six minutes exceed the
    // cooldown each time, and four rounds take the clock from 20:05 to 20:29, the 29 minutes
    // subtracted from the day timer below.
    for (int i = 2; i <= ShopManager::MaxAdsPerDay; ++i) {
        ASSERT_TRUE(shop->CanClaimVideo()) << i;
        shop->CountVideo();
        Advance(minutes{6});
    }
    EXPECT_EQ(shop->AdsWatchToday(), 5);
    EXPECT_TRUE(ShopManager::CooldownTimer()->IsFinished()) << "the fifth starts no cooldown";
    EXPECT_FALSE(shop->CanClaimVideo()) << "the sixth video of a day is refused";
    shop = &Run();
    EXPECT_FALSE(shop->CanClaimVideo()) << "also after a restart";
    // The day timer ends at local midnight: the reset text counts down to it.
    EXPECT_NEAR(ShopManager::TodayTimer()->remainSeconds(), 4 * 3600 - 29 * 60, 1);

    // Four hours on from 20:29 it is 00:29 local time but 22:29 UTC. The local date has changed
    // and the UTC date has not, so a day counted in UTC would fail here.
    Advance(hours{4});  // 00:00 local: a new day while the game was closed
    // Cleared so that the single notice expected below is the one raised by the reset during Run.
    notices = 0;
    shop = &Run();
    EXPECT_EQ(shop->AdsWatchToday(), 0);
    EXPECT_EQ(StoredShop().adsWatchToday, 0) << "the reset is saved";
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(shop->CanClaimVideo()) << "the first video of the new day needs no wait";
    EXPECT_FALSE(ShopManager::TodayTimer()->IsFinished()) << "a new day's timer runs";
}

TEST_F(ShopFixture, ANewDayWhileTheGameRunsResetsTheCountWhenAsked) {
    ShopManager& shop = Run();
    for (int i = 0; i < 5; ++i) shop.CountVideo();
    // One second past local midnight, with no new Run, so the same shop object must notice the
    // change of day.
    Advance(hours{4} + seconds{1});
    // VideosToday is asked first, straight after the clock moved; AdsWatchToday then gives the
    // count as it stands after that call.
    EXPECT_EQ(shop.VideosToday(), 0) << "what the shop's dot follows";
    EXPECT_EQ(shop.AdsWatchToday(), 0);
}

TEST_F(ShopFixture, ADamagedFileIsKeptAsideAndNothingElseIsLost) {
    ShopManager* shop = &Run();
    shop->CountVideo();  // a second save: a previous copy exists
    Advance(minutes{6});
    // The saves so far hold the counts 0, 1 and 2, so the file now has 2 and its backup 1, which
    // is the count expected after the damage.
    shop->CountVideo();
    const std::string profile = StoredBytes();
    const std::string timers = engine::test::ReadFile(folder / "TimeSchedulePath");

    std::string bytes = engine::test::ReadFile(File());
    // Changes one byte and keeps the length, so the damage cannot be seen from the file's size.
    bytes[bytes.size() / 2] ^= 0x5A;
    engine::test::WriteFile(File(), bytes);
    shop = &Run();
    EXPECT_TRUE(shop->readReport().fromBackup);
    EXPECT_EQ(shop->AdsWatchToday(), 1) << "the previous copy";
    ASSERT_EQ(shop->readReport().movedAside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(shop->readReport().movedAside[0]));

    // With both copies unreadable there is nothing to fall back to: both are moved aside and the
    // shop starts with a count of 0 and the two default packs.
    engine::test::WriteFile(File(), "not a stream");
    engine::test::WriteFile(engine::AtomicFile::BackupPath(File()), "nor this");
    shop = &Run();
    EXPECT_EQ(shop->readReport().movedAside.size(), 2u);
    EXPECT_EQ(shop->AdsWatchToday(), 0);
    EXPECT_EQ(Ids(shop->userShopData).size(), 2u);
    // This Run destroys the object that shop points to, so the pointer must not be used from here
    // on.
    EXPECT_TRUE(Run().readReport().failure.empty()) << "the fresh state was saved";
    EXPECT_EQ(StoredBytes(), profile);
    // The clock has not moved since the second video, so its cooldown must still be running after
    // three restarts.
    EXPECT_FALSE(ShopManager::CooldownTimer()->IsFinished()) << "the timers kept their file";
    // Compares only the length of the timers' file, unlike the profile above, which must match
    // byte for byte.
    EXPECT_EQ(engine::test::ReadFile(folder / "TimeSchedulePath").size(), timers.size());
}

TEST_F(ShopFixture, AnOldOrOutOfRangeFileIsRepaired) {
    // The stored count is brought into the range from 0 to the daily limit: 3 stays, -4 becomes 0
    // and 9 becomes 5. The first round has no timers from an earlier Run, yet the 3 is kept, so a
    // missing day timer does not count as a new day.
    const struct { std::int32_t stored, loaded; } cases[] = {{3, 3}, {-4, 0}, {9, 5}};
    for (const auto& c : cases) {
        UserShopData old;
        old.adsWatchToday = c.stored;
        old.listUserShopItem = {{ItemID::pack_gold_2}};
        Store(old);
        ShopManager& shop = Run();
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(shop.readReport().failure.empty());
        EXPECT_EQ(shop.AdsWatchToday(), c.loaded);
        // The stored pack keeps its place and the missing one is added after it, which gives the
        // reverse of a new player's order.
        EXPECT_EQ(Ids(shop.userShopData), (std::vector<ItemID>{ItemID::pack_gold_2, ItemID::pack_gold_1}));
        EXPECT_EQ(StoredShop().listUserShopItem.size(), 2u) << "the repair was saved";
    }
}

TEST(UserShopDataFormat, RoundTripsAndRefusesOtherStreams) {
    UserShopData data;
    data.adsWatchToday = 4;
    data.listUserShopItem = {{ItemID::pack_gold_2}, {ItemID::pack_gold_1}};
    const UserShopData back = UserShopDataFormat::Decode(UserShopDataFormat::Encode(data));
    EXPECT_EQ(back.adsWatchToday, 4);
    EXPECT_EQ(Ids(back), Ids(data));

    using namespace engine::nrbf;
    // The class name is right, but id is declared as a Boolean where the shop stores an item.
    const ClassType badMember =
        Writer::Class("UserShopItem", "Assembly-CSharp", {{"id", TypeRef::Boolean()}});
    const ClassType other = Writer::Class("UserHero", "Assembly-CSharp", {{"level", TypeRef::Int32()}});
    // Builds a correct root around any entry class, so in the first two streams only the list's
    // entry is wrong.
    const auto rootOf = [](const ClassType& entry) {
        return Writer::Class(
            "UserShopData", "Assembly-CSharp",
            {{"adsWatchToday", TypeRef::Int32()}, {"listUserShopItem", StandardTypes::List(entry)}});
    };
    Writer a, b, c;
    const std::vector<std::uint8_t> wrongType =
        a.Finish(a.New(rootOf(badMember), {1, a.List(badMember, {a.New(badMember, {true})})}));
    const std::vector<std::uint8_t> wrongEntry =
        b.Finish(b.New(rootOf(other), {1, b.List(other, {b.New(other, {1})})}));
    const std::vector<std::uint8_t> wrongRoot = c.Finish(c.New(other, {1}));
    // All three come from the engine's own writer and are well formed, so the refusal has to come
    // from comparing classes and member types, not from a broken stream.
    for (const auto* stream : {&wrongType, &wrongEntry, &wrongRoot})
        EXPECT_THROW(UserShopDataFormat::Decode(*stream), FormatError);
}
