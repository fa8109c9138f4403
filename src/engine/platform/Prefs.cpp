#include "engine/platform/Prefs.h"

#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"

namespace engine {
namespace {
// Stored form:
//   MergeLegionPrefs 1\n
//   <key length>:<key bytes> <value>\n      one line per key, in key order
//   end <number of keys>\n
// The closing count tells a complete file from one cut short at a line boundary.
constexpr std::string_view kHeader = "MergeLegionPrefs 1\n";
constexpr std::string_view kTrailer = "end ";
constexpr std::size_t kReadLimit = 16u << 20;

std::unique_ptr<Prefs>& MainStore() {
    static std::unique_ptr<Prefs> store;
    return store;
}

// Reads a decimal number up to the next `stop` byte; no sign unless `allowSign`, no leading zeros.
template <typename Int>
bool ReadNumber(std::string_view& in, char stop, bool allowSign, Int& out) {
    const auto end = in.find(stop);
    if (end == std::string_view::npos || end == 0) return false;
    const auto text = in.substr(0, end);
    const auto digits = allowSign && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits.front() == '0')) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    in.remove_prefix(end + 1);
    return true;
}
}  // namespace

Prefs& Prefs::Main() {
    auto& store = MainStore();
    if (!store) {
        std::filesystem::path file;
        try {
            file = PersistentData::PathOf(kFileName);
        } catch (const std::exception& e) {
            Log::Error(
                std::string("Prefs: no persistent-data folder, preferences are kept in memory only: ") +
                e.what());
        }
        store = std::make_unique<Prefs>(file);
    }
    return *store;
}

void Prefs::ResetMain() { MainStore().reset(); }

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

void Prefs::Load() {
    // What a write cut short by a kill left beside the file.
    for (const auto& left : AtomicFile::RemoveTemporaries(file_))
        Log::Warning("Prefs: removed " + left.string() + ", left by a save that was cut short");
    auto read = AtomicFile::Read(file_, kReadLimit);
    if (read.missing) return;
    std::string why = read.error;
    if (read) {
        if (auto decoded = Decode(read.bytes, &why)) {
            values_ = std::move(*decoded);
            return;
        }
    }
    auto aside = AtomicFile::MoveAside(file_);
    if (aside) {
        Log::Warning("Prefs: " + file_.string() + " could not be read (" + why + "); moved aside as " +
                     aside.path.string() + ", starting with no preferences");
    } else {
        canSave_ = false;
        Log::Error("Prefs: " + file_.string() + " could not be read (" + why + ") nor moved aside (" +
                   aside.error + "); preferences are kept in memory only");
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Prefs::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return true;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    return Save();
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool Prefs::DeleteAll() {
    values_.clear();
    return Save();
}

bool Prefs::Save() {
    if (file_.empty() || !canSave_) return false;
    const auto result = AtomicFile::Write(file_, Encode(values_));
    if (!result) Log::Error("Prefs: " + result.error);
    return static_cast<bool>(result);
}

std::string Prefs::Encode(const std::map<std::string, int, std::less<>>& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ':';
        out += key;
        out += ' ';
        out += std::to_string(value);
        out += '\n';
    }
    out += kTrailer;
    out += std::to_string(values.size());
    out += '\n';
    return out;
}

std::optional<std::map<std::string, int, std::less<>>> Prefs::Decode(std::string_view in, std::string* why) {
    const auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!in.starts_with(kHeader)) return fail("not a prefs file");
    in.remove_prefix(kHeader.size());
    std::map<std::string, int, std::less<>> values;
    while (!in.starts_with(kTrailer)) {
        std::size_t length = 0;
        if (!ReadNumber(in, ':', false, length)) return fail("damaged key length");
        // Checked against what is left, so a damaged length cannot ask for more than the file holds.
        if (length >= in.size()) return fail("key runs past the end");
        std::string key(in.substr(0, length));
        in.remove_prefix(length);
        if (!in.starts_with(' ')) return fail("damaged entry");
        in.remove_prefix(1);
        int value = 0;
        if (!ReadNumber(in, '\n', true, value)) return fail("damaged value");
        if (!values.emplace(std::move(key), value).second) return fail("a key appears twice");
    }
    in.remove_prefix(kTrailer.size());
    std::size_t count = 0;
    if (!ReadNumber(in, '\n', false, count)) return fail("damaged end line");
    if (count != values.size()) return fail("wrong number of keys");
    if (!in.empty()) return fail("bytes after the end");
    return values;
}

}  // namespace engine
