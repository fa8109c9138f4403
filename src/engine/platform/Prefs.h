#pragma once
// The player's integer preferences: small flags kept outside the profile, such as the bonus-level
// offers ("BossLevel12") and the card popup's first close ("Level Show Popup4"). One file in the
// persistent-data folder, rewritten whole (atomically) after every change, so a flag set just before
// the game is killed is still there at the next start. Main thread only.
// Keys are arbitrary byte strings: the file stores each key with its length, so spaces, '=',
// newlines and any UTF-8 survive. A file that cannot be decoded is moved aside (and logged with its
// new name) and the store starts empty.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static constexpr std::string_view kFileName = "Prefs";

    // The game's store: kFileName in the persistent-data folder, opened on first use.
    static Prefs& Main();
    // Tests: forget the game's store so the next Main() opens the file again.
    static void ResetMain();

    // Opens (and loads) `file`; an empty path keeps the store in memory only.
    explicit Prefs(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Each change is saved at once; false when the save failed (the value is still held in memory
    // and goes out with the next successful save). Setting the value a key already holds writes
    // nothing.
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes the store now (after a failed save, for example).
    bool Save();

    const std::filesystem::path& File() const { return file_; }
    std::size_t Size() const { return values_.size(); }

    // The stored form; Decode answers nothing for bytes that are not a complete prefs file.
    static std::string Encode(const std::map<std::string, int, std::less<>>& values);
    static std::optional<std::map<std::string, int, std::less<>>> Decode(std::string_view bytes,
                                                                         std::string* why = nullptr);

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    // False when a file we could not read could not be moved aside either: saving would destroy it.
    bool canSave_ = true;
};

}  // namespace engine
