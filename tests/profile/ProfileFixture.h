#pragma once
// A profile test starts from a fresh process state: a fresh session (Session::Reset, again after
// the test), an empty scratch persistent-data folder, no profile loaded, analytics reports
// recorded instead of logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "profile/UserDataFormat.h"
#include "support/PlatformTestSupport.h"

struct ProfileFixture : ::testing::Test {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    // "earn_virtual_currency Gold 5 BuyHero", "user_property level_reach 3", in order.
    std::vector<std::string> reports;

    void SetUp() override {
        Session::Reset();
        engine::PersistentData::SetFolder(folder.Path());
        // Atomic replacement stays; only the wait for the disk goes (the bench measures that).
        engine::AtomicFile::SetSyncEnabled(false);
        User::Instance().ResetForTests();
        const auto currency = [this](std::string event) {
            return [this, event](ItemID item, int amount, std::string_view placement) {
                reports.push_back(event + " " + ToString(item) + " " + std::to_string(amount) + " " +
                                  std::string(placement));
            };
        };
        UserAnalytics::onEarnVirtualCurrency = currency("earn_virtual_currency");
        UserAnalytics::onSpendVirtualCurrency = currency("spend_virtual_currency");
        UserAnalytics::onUserProperty = [this](std::string_view name, std::string_view value) {
            reports.push_back("user_property " + std::string(name) + " " + std::string(value));
        };
    }
    void TearDown() override {
        User::Instance().ResetForTests();
        UserAnalytics::Disconnect();
        Session::Reset();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
    }

    std::filesystem::path ProfileFile() const { return folder / "UserDataPath"; }
    std::string StoredBytes() const { return engine::test::ReadFile(ProfileFile()); }
    UserData Stored(const std::filesystem::path& file) const {
        const std::string bytes = engine::test::ReadFile(file);
        return UserDataFormat::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    UserData Stored() const { return Stored(ProfileFile()); }
    void Store(const UserData& data, const std::filesystem::path& file) const {
        const auto bytes = UserDataFormat::Encode(data);
        engine::test::WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }
    void Store(const UserData& data) const { Store(data, ProfileFile()); }
    // An empty folder and no profile loaded, as on a new device.
    void StartOver() {
        User::Instance().ResetForTests();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
    }
    // A started profile, as the start-up leaves it after Init.
    User& Started() {
        User::Instance().Init();
        reports.clear();
        return User::Instance();
    }
};
