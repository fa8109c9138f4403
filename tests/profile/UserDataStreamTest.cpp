// The direct encoder writes what the engine's generic writer writes for the same records, for every
// shape a profile can take (empty lists sharing one array, capacity padding, maps empty and filled),
// and the direct reader takes back only those exact streams.
#include <gtest/gtest.h>

#include "ReferenceWriter.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "profile/UserDataFormat.h"
#include "profile/UserDataStream.h"

namespace {
std::vector<UserData> Shapes() {
    std::vector<UserData> shapes;
    shapes.emplace_back();  // every list empty, both maps empty
    UserData fresh;
    fresh.Init();
    shapes.push_back(fresh);

    UserData played = fresh;
    for (int i = 0; i < 40; ++i) played.items[static_cast<ItemID>(i * 3)] = i * 1000 - 7;
    played.items[static_cast<ItemID>(-5)] = 1;
    played.winCountMap = {{0, 3}, {-1, 2}, {7, 100000}};
    played.doiHinh = {};
    for (int k = 0; k < 15; ++k) {
        played.doiHinh.quanIDs.push_back(static_cast<ItemID>(1400 + k % 10));
        played.doiHinh.quanSlots.push_back({k % 5, k / 5});
    }
    played.completedTutID = {0, 6, 7, 6, 0};
    played.heroes[4].unlocked = true;
    played.heroes[4].level = 9;
    played.skills[3].unlocked = true;
    played.usingHero = static_cast<ItemID>(72);
    played._usingSkill = ItemID::BALL;
    played.sessionCount = 1 << 30;
    shapes.push_back(played);

    // Lengths at and around each capacity step: 1, 3, 4, 5, 8, 9 entries.
    for (std::size_t n : {1u, 3u, 4u, 5u, 8u, 9u}) {
        UserData d;
        for (std::size_t i = 0; i < n; ++i) {
            d.heroes.emplace_back(static_cast<ItemID>(1400 + i));
            d.skills.emplace_back(ItemID::CAB);
            d.heroIDs.push_back(static_cast<ItemID>(1450 + i));
            d.completedTutID.push_back(static_cast<std::int32_t>(i));
            d.doiHinh.quanSlots.push_back({static_cast<std::int32_t>(i), 0});
            d.items[static_cast<ItemID>(i)] = 1;
        }
        shapes.push_back(d);  // quanIDs stays empty beside a filled heroIDs
    }
    return shapes;
}
}  // namespace

TEST(UserDataStream, WritesWhatTheGenericWriterWrites) {
    for (const UserData& d : Shapes()) {
        const auto direct = UserDataStream::Encode(d);
        const auto reference = reference::Encode(d);
        ASSERT_EQ(direct.size(), reference.size()) << d.heroes.size() << " heroes";
        EXPECT_TRUE(direct == reference)
            << "first difference at byte "
            << std::mismatch(direct.begin(), direct.end(), reference.begin()).first - direct.begin();
    }
}

TEST(UserDataStream, ReadsBackWhatItWrote) {
    for (const UserData& d : Shapes()) {
        const auto read = UserDataStream::TryDecode(UserDataStream::Encode(d));
        ASSERT_TRUE(read.has_value()) << d.heroes.size() << " heroes";
        EXPECT_EQ(*read, d);
        EXPECT_EQ(UserDataFormat::Decode(engine::nrbf::Reader::Read(UserDataStream::Encode(d))), d)
            << "the generic reader agrees";
    }
}

// Anything but the exact layout goes to the generic reader: other shapes of the same records, and
// every cut or changed byte, without reading past the end.
TEST(UserDataStream, LeavesEveryOtherStreamToTheGenericReader) {
    UserData d;
    d.Init();
    d.items = {{ItemID::Gold, 7}};
    const auto good = UserDataStream::Encode(d);

    engine::nrbf::Writer w;  // the same profile with a spare list capacity, as the runtime may store it
    const auto itemId = engine::nrbf::Writer::Enum("ItemID", "Assembly-CSharp");
    const auto root = engine::nrbf::Writer::Class("UserData", "Assembly-CSharp",
                                                  {{"heroIDs", engine::nrbf::StandardTypes::List(itemId)}});
    const auto spare = w.Finish(w.New(root, {w.List(itemId, {w.EnumValue(itemId, 1400)}, {.capacity = 8})}));
    EXPECT_FALSE(UserDataStream::TryDecode(spare).has_value());
    EXPECT_EQ(UserDataFormat::Decode(spare).heroIDs, std::vector<ItemID>{ItemID::Danh_Gan_1});

    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(UserDataStream::TryDecode(std::span(good.data(), cut)).has_value()) << cut;
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(UserDataStream::TryDecode(longer).has_value());
    for (std::size_t at = 0; at < good.size(); ++at) {
        auto changed = good;
        changed[at] ^= 0x5A;
        const auto read = UserDataStream::TryDecode(changed);
        // A changed value byte is still a profile; then it must be exactly what those bytes say.
        if (read) {
            EXPECT_TRUE(UserDataStream::Encode(*read) == changed) << at;
        }
    }
}
