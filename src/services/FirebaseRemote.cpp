#include "services/FirebaseRemote.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "services/RemoteSwitches.h"

namespace {
using Json = nlohmann::json;
constexpr std::int64_t kMaxLevel = 100'000;
constexpr std::int64_t kMaxText = 256;
constexpr std::size_t kMaxAnswer = 64u << 10;

// The checked value for `key`, or why it is refused.
std::string Check(const FirebaseRemote::Key& key, const Json& json, FirebaseRemote::Value& out) {
    switch (key.type) {
        case FirebaseRemote::Type::Int: {
            if (!json.is_number_integer()) return "is not a whole number";
            if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(key.max))
                return "is out of range";
            const auto value = json.get<std::int64_t>();
            if (value < key.min || value > key.max)
                return "is out of range " + std::to_string(key.min) + " to " + std::to_string(key.max);
            out = value;
            return "";
        }
        case FirebaseRemote::Type::Bool:
            if (!json.is_boolean()) return "is not true or false";
            out = json.get<bool>();
            return "";
        case FirebaseRemote::Type::Text: {
            if (!json.is_string()) return "is not a text";
            const auto& text = json.get_ref<const std::string&>();
            if (static_cast<std::int64_t>(text.size()) > key.max)
                return "is longer than " + std::to_string(key.max);
            if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
                return "holds a control character";
            out = text;
            return "";
        }
    }
    return "has no type";
}

Json ToJson(const FirebaseRemote::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
}  // namespace

const std::vector<FirebaseRemote::Key>& FirebaseRemote::Keys() {
    using T = FirebaseRemote::Type;
    static const std::vector<Key> keys = {
        {KeyRemote::LevelShowInter, T::Int, std::int64_t{ValueRemote::LevelShowInter}, 0, kMaxLevel},
        {KeyRemote::AndroidVersion, T::Text, std::string(ValueRemote::VersionCurrent), 0, kMaxText},
        {KeyRemote::IosVersion, T::Text, std::string(ValueRemote::VersionCurrent), 0, kMaxText},
        {KeyRemote::AndroidVersionDescription, T::Text, std::string(ValueRemote::AndroidVersionDescription),
         0, kMaxText},
        {KeyRemote::IosVersionDescription, T::Text, std::string(ValueRemote::IosVersionDescription), 0,
         kMaxText},
        {KeyRemote::AndroidForceUpdate, T::Bool, ValueRemote::AndroidForceUpdate},
        {KeyRemote::IOSForceUpdate, T::Bool, ValueRemote::IosForceUpdate},
        // Seconds between ads: a day at most.
        {KeyRemote::TimeShowInter, T::Int, std::int64_t{ValueRemote::TimeShowInter}, 0, 86'400},
        {KeyRemote::ShowAOALevel, T::Int, std::int64_t{ValueRemote::ShowAOALevel}, -1, kMaxLevel},
        {KeyRemote::APPID_IOS, T::Text, std::string(ValueRemote::APPID_IOS), 0, kMaxText},
        {KeyRemote::APPID_ANDROID, T::Text, std::string(ValueRemote::APPID_ANDROID), 0, kMaxText},
        // The start-up waits this long on its splash: half a minute at most.
        {KeyRemote::WaitAOA, T::Int, std::int64_t{ValueRemote::WaitAOA}, 0, 30},
        {KeyRemote::ShowSkill, T::Bool, ValueRemote::ShowSkill},
        {KeyRemote::ShowBonusLevel, T::Bool, ValueRemote::ShowBonusLevel},
        {KeyRemote::CheckInternet, T::Bool, ValueRemote::CheckInternet},
    };
    return keys;
}

FirebaseRemote& FirebaseRemote::Main() {
    static FirebaseRemote remote;
    return remote;
}

FirebaseRemote::FirebaseRemote() {
    for (const Key& key : Keys()) defaults.emplace_back(std::string(key.name), key.fallback);
}

void FirebaseRemote::Reset() {
    values_.clear();
    IsInit = false;
    FetchDone = false;
    fetchStarted_ = false;
    address.clear();
}

const FirebaseRemote::Value* FirebaseRemote::Find(std::string_view key) const {
    if (!IsInit) return nullptr;
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::int32_t FirebaseRemote::GetIntValue(std::string_view key, std::int64_t valueDefault) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr;
    return static_cast<std::int32_t>(number ? *number : valueDefault);
}

float FirebaseRemote::GetFloatValue(std::string_view key, double valueDefault) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr;
    return static_cast<float>(number ? static_cast<double>(*number) : valueDefault);
}

std::string FirebaseRemote::GetStringValue(std::string_view key, std::string_view valueDefault) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(valueDefault);
}

bool FirebaseRemote::GetBooleanValue(std::string_view key, bool valueDefault) const {
    const Value* value = Find(key);
    const auto* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : valueDefault;
}

float FirebaseRemote::GetTimeShowInter() const {
    return GetFloatValue(KeyRemote::TimeShowInter, ValueRemote::TimeShowInter);
}
std::int32_t FirebaseRemote::GetInterFromLevel() const {
    return GetIntValue(KeyRemote::LevelShowInter, ValueRemote::LevelShowInter);
}
std::int32_t FirebaseRemote::WaitAOA() const { return GetIntValue(KeyRemote::WaitAOA, ValueRemote::WaitAOA); }
bool FirebaseRemote::GetShowSkill() const {
    return GetBooleanValue(KeyRemote::ShowSkill, ValueRemote::ShowSkill);
}
bool FirebaseRemote::GetShowBonusLevel() const {
    return GetBooleanValue(KeyRemote::ShowBonusLevel, ValueRemote::ShowBonusLevel);
}
bool FirebaseRemote::GetCheckInternet() const {
    return GetBooleanValue(KeyRemote::CheckInternet, ValueRemote::CheckInternet);
}
std::string FirebaseRemote::GetVersion() const {
    return GetStringValue(KeyRemote::AndroidVersion, ValueRemote::VersionCurrent);
}
std::string FirebaseRemote::GetVersionDescription() const {
    return GetStringValue(KeyRemote::AndroidVersionDescription, ValueRemote::AndroidVersionDescription);
}
bool FirebaseRemote::GetForceUpdate() const {
    return GetBooleanValue(KeyRemote::AndroidForceUpdate, ValueRemote::AndroidForceUpdate);
}
std::string FirebaseRemote::GetAppID() const {
    return GetStringValue(KeyRemote::APPID_ANDROID, ValueRemote::APPID_ANDROID);
}
bool FirebaseRemote::isShowAOA() const {
    return User::Instance()[ItemID::PlayingLevel] >=
           GetIntValue(KeyRemote::ShowAOALevel, ValueRemote::ShowAOALevel);
}

bool FirebaseRemote::ApplyAnswer(std::string_view body) {
    const Json answer = Json::parse(body, nullptr, false);
    if (!answer.is_object()) return false;
    std::map<std::string, Value, std::less<>> good;
    for (const auto& [name, json] : answer.items()) {
        const auto key =
            std::find_if(Keys().begin(), Keys().end(), [&](const Key& k) { return k.name == name; });
        if (key == Keys().end()) {
            // Only the known keys are printed as they are: an unknown one may hold anything.
            std::string shown = name.substr(0, 64);
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
            engine::Log::Info("remote configuration: unknown key \"" + shown + "\" ignored");
            continue;
        }
        Value value;
        if (const std::string refusal = Check(*key, json, value); !refusal.empty()) {
            engine::Log::Warning("remote configuration: \"" + name + "\" " + refusal + "; ignored");
            continue;
        }
        good[name] = std::move(value);
    }
    for (auto& [name, value] : good) values_[name] = std::move(value);
    IsInit = true;
    return true;
}

void FirebaseRemote::LoadCache() {
    std::filesystem::path file;
    try {
        file = engine::PersistentData::PathOf(kCacheFile);
    } catch (const std::exception&) {
        return;  // no data folder: nothing was kept
    }
    engine::AtomicFile::RemoveTemporaries(file);
    const auto read = engine::AtomicFile::Read(file, kMaxAnswer);
    if (read.missing) return;
    const Json cache = read ? Json::parse(read.bytes, nullptr, false) : Json();
    if (!cache.is_object() || !cache.contains("values") || !ApplyAnswer(cache["values"].dump())) {
        engine::Log::Warning("remote configuration: " + file.string() +
                             (read ? " is not a kept configuration" : ": " + read.error) +
                             "; starting from the built-in values");
        if (read) engine::AtomicFile::MoveAside(file);
        return;
    }
    RemoteSwitches::Apply(*this);
}

void FirebaseRemote::SaveCache() const {
    Json values = Json::object();
    for (const auto& [name, value] : values_) values[name] = ToJson(value);
    const Json cache = {{"fetched", Stamp()}, {"values", values}};
    try {
        const auto file = engine::PersistentData::PathOf(kCacheFile);
        if (const auto result = engine::AtomicFile::Write(file, cache.dump(1) + "\n"); !result)
            engine::Log::Error("remote configuration: " + result.error);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("remote configuration not kept: ") + e.what());
    }
}

void FirebaseRemote::FetchDataAsync() {
    if (fetchStarted_ || address.empty()) return;
    fetchStarted_ = true;
    engine::HttpRequest request;
    request.url = address;
    request.connectTimeout = std::min(timeout, std::chrono::milliseconds(3'000));
    request.totalTimeout = timeout;
    request.maxResponseBytes = kMaxAnswer;
    request.headers.push_back("Accept: application/json");
    engine::HttpClient::Main().Send(std::move(request), [this](const engine::HttpResponse& response) {
        FetchComplete(response.Ok(), response.Status(), response.Body(), response.Error());
    });
}

void FirebaseRemote::FetchComplete(bool ok, long status, std::string_view body, std::string_view error) {
    try {
        engine::Log::Info(ok ? "Fetch completed successfully!" : "Fetch encountered an error.");
        if (ok && ApplyAnswer(body)) {
            engine::Log::Info("Remote data loaded and ready (last fetch time " + Stamp() + ").");
            engine::Log::Info("___________ remote configuration ready ___________");
            SaveCache();
            RemoteSwitches::Apply(*this);
        } else {
            engine::Log::Info("Fetch failed for unknown reason");
            engine::Log::Info("remote configuration: " +
                              (ok ? std::string("the answer is not a JSON object") : std::string(error)) +
                              (status ? " (status " + std::to_string(status) + ")" : std::string()));
        }
        FetchDone = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("remote configuration: ") + e.what());
    }
}
