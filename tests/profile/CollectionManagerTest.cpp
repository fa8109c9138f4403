#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "core/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/ChecksumTrailer.h"
#include "profile/CollectionManager.h"

namespace {
struct CollectionFixture : ProfileFixture {
    engine::GameObject* managers = nullptr;

    void SetUp() override {
        ProfileFixture::SetUp();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        User::Instance().Init();
    }

    // A new run of the game: the old manager goes, a new one loads the file.
    CollectionManager& Run() {
        if (managers) engine::GameObject::DestroyImmediate(managers);
        managers = &engine::GameObject::Create("Managers");
        auto& collection = managers->AddComponent<CollectionManager>();
        collection.Init();
        return collection;
    }
    std::filesystem::path File() const { return folder / "CollectionManagerPath"; }
    void Store(const CollectionData& data) const {
        std::vector<std::uint8_t> bytes = CollectionDataFormat::Encode(data);
        ChecksumTrailer::Seal(bytes);
        engine::test::WriteFile(File(), std::string(bytes.begin(), bytes.end()));
    }
};

std::vector<ItemID> Ids(const CollectionData& data) {
    std::vector<ItemID> ids;
    for (const UserCollection& c : data.userCollections) ids.push_back(c.id);
    return ids;
}

std::vector<ItemID> TableIds() {
    std::vector<ItemID> ids;
    for (const CollectionEntry& e : CollectionData::Table()) ids.push_back(e.id);
    return ids;
}
}  // namespace

TEST_F(CollectionFixture, ANewPlayerHasEveryTierUnclaimedAndNothingToClaim) {
    CollectionManager& collection = Run();
    EXPECT_EQ(Ids(collection.collectionData), TableIds());
    for (const UserCollection& c : collection.collectionData.userCollections) EXPECT_FALSE(c.isClaimed);
    EXPECT_EQ(collection.ClaimableCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(File())) << "the fresh state is saved at once";
    EXPECT_EQ(CollectionData::Reward(ItemID::Danh_Gan_3), 1000);
    EXPECT_EQ(CollectionData::Reward(ItemID::Danh_Xa_10), 1000000);
    EXPECT_EQ(CollectionData::Reward(ItemID::Danh_Gan_1), 0) << "tier one is no collectible";
}

TEST_F(CollectionFixture, ARewardIsClaimedOnceOnlyAfterItsHeroIsOwned) {
    CollectionManager& collection = Run();
    int notices = 0;
    const auto count = [&notices] { ++notices; };
    const auto token = GameEvent::OnCollectionNotice.Add(count);

    EXPECT_FALSE(collection.SetClaimedCollection(ItemID::Danh_Gan_3)) << "hero not owned yet";
    EXPECT_FALSE(collection.GetUserCollection(ItemID::Danh_Gan_3)->isClaimed);
    EXPECT_FALSE(collection.SetClaimedCollection(ItemID::Danh_Gan_1)) << "no such collectible";

    User::Instance().UnlockHero(ItemID::Danh_Gan_3);
    EXPECT_EQ(collection.ClaimableCount(), 1);
    notices = 0;
    EXPECT_TRUE(collection.SetClaimedCollection(ItemID::Danh_Gan_3));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(collection.ClaimableCount(), 0);
    EXPECT_FALSE(collection.SetClaimedCollection(ItemID::Danh_Gan_3)) << "a second claim would pay twice";

    // The claim outlives a restart.
    CollectionManager& again = Run();
    EXPECT_TRUE(again.GetUserCollection(ItemID::Danh_Gan_3)->isClaimed);
    EXPECT_FALSE(again.SetClaimedCollection(ItemID::Danh_Gan_3));
    GameEvent::OnCollectionNotice.Remove(token);
}

TEST_F(CollectionFixture, AnOldFileGainsTheTiersItLacksAndKeepsItsClaims) {
    CollectionData old;
    old.userCollections = {{ItemID::Danh_Xa_5, true}, {ItemID::Danh_Gan_3, false}};
    Store(old);
    CollectionManager& collection = Run();
    EXPECT_TRUE(collection.readReport().failure.empty());
    EXPECT_TRUE(collection.GetUserCollection(ItemID::Danh_Xa_5)->isClaimed);
    EXPECT_EQ(collection.collectionData.userCollections.size(), CollectionData::Table().size());
    for (const CollectionEntry& e : CollectionData::Table())
        ASSERT_NE(collection.GetUserCollection(e.id), nullptr) << ToString(e.id);
    const std::string bytes = engine::test::ReadFile(File());
    const CollectionData stored = DataPersistent::Decode<CollectionData>(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), false);
    EXPECT_EQ(stored.userCollections.size(), CollectionData::Table().size()) << "the repair was saved";
}

TEST_F(CollectionFixture, ADamagedFileIsKeptAsideAndNothingElseIsLost) {
    User::Instance().UnlockHero(ItemID::Danh_Gan_3);
    User::Instance().UnlockHero(ItemID::Danh_Xa_4);
    const std::string profile = StoredBytes();
    CollectionManager& first = Run();
    ASSERT_TRUE(first.SetClaimedCollection(ItemID::Danh_Gan_3));  // a second save: a previous copy exists
    ASSERT_TRUE(first.SetClaimedCollection(ItemID::Danh_Xa_4));

    // Main copy damaged: the previous copy (the first claim) is read.
    std::string bytes = engine::test::ReadFile(File());
    bytes[bytes.size() / 2] ^= 0x5A;
    engine::test::WriteFile(File(), bytes);
    CollectionManager& fromBackup = Run();
    EXPECT_TRUE(fromBackup.readReport().fromBackup);
    EXPECT_TRUE(fromBackup.GetUserCollection(ItemID::Danh_Gan_3)->isClaimed);
    ASSERT_EQ(fromBackup.readReport().movedAside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(fromBackup.readReport().movedAside[0]));

    // Both copies damaged: every tier unclaimed, saved at once; the profile is not touched.
    engine::test::WriteFile(File(), "not a stream");
    engine::test::WriteFile(engine::AtomicFile::BackupPath(File()), "nor this");
    CollectionManager& fresh = Run();
    EXPECT_EQ(fresh.readReport().movedAside.size(), 2u);
    EXPECT_FALSE(fresh.GetUserCollection(ItemID::Danh_Gan_3)->isClaimed);
    EXPECT_TRUE(Run().readReport().failure.empty()) << "the fresh state was saved";
    EXPECT_EQ(StoredBytes(), profile);
}

TEST(CollectionDataFormat, RoundTripsAndRefusesOtherStreams) {
    CollectionData data;
    data.userCollections = {{ItemID::Danh_Xa_7, true}, {ItemID::Danh_Gan_6, false}};
    const CollectionData back = CollectionDataFormat::Decode(CollectionDataFormat::Encode(data));
    ASSERT_EQ(back.userCollections.size(), 2u);
    EXPECT_EQ(back.userCollections[0].id, ItemID::Danh_Xa_7);
    EXPECT_TRUE(back.userCollections[0].isClaimed);
    EXPECT_EQ(back.userCollections[1].id, ItemID::Danh_Gan_6);
    EXPECT_FALSE(back.userCollections[1].isClaimed);

    using namespace engine::nrbf;
    const ClassType badMember =
        Writer::Class("UserCollection", "Assembly-CSharp", {{"isClaimed", TypeRef::Int32()}});
    const ClassType other = Writer::Class("UserHero", "Assembly-CSharp", {{"level", TypeRef::Int32()}});
    const auto rootOf = [](const ClassType& entry) {
        return Writer::Class("CollectionData", "Assembly-CSharp",
                             {{"userCollections", StandardTypes::List(entry)}});
    };
    Writer a, b, c;
    const std::vector<std::uint8_t> wrongType =
        a.Finish(a.New(rootOf(badMember), {a.List(badMember, {a.New(badMember, {1})})}));
    const std::vector<std::uint8_t> wrongEntry =
        b.Finish(b.New(rootOf(other), {b.List(other, {b.New(other, {1})})}));
    const std::vector<std::uint8_t> wrongRoot = c.Finish(c.New(other, {1}));
    for (const auto* stream : {&wrongType, &wrongEntry, &wrongRoot})
        EXPECT_THROW(CollectionDataFormat::Decode(*stream), FormatError);
}
