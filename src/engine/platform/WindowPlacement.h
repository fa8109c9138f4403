#pragma once
// Where the player left the game's window: its size and position in window points and whether it
// was full screen, kept between runs in a small file of the persistent-data folder ("window.json").
// The window reads it when it opens and writes it (whole, through AtomicFile) when it closes. A
// file that does not parse, or holds a size or position no screen could have, is ignored with one
// log line naming it: the window then opens at its default size, and the next close replaces it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowPlacement {
    static constexpr std::string_view kFileName = "window.json";
    // The smallest window the command line accepts; larger than any display made.
    static constexpr int kMinSize = 100, kMaxSize = 16384;
    // Positions beyond this are no desktop's, whatever its displays.
    static constexpr int kMaxOffset = 65536;

    int x = 0, y = 0;
    int width = 540, height = 960;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;

    // The text stored for a placement, and back; nothing (with the reason in `why`) for text that is
    // not one.
    std::string Encode() const;
    static std::optional<WindowPlacement> Decode(std::string_view text, std::string* why = nullptr);

    // Reads `file`: nothing when it is missing, or broken (logged).
    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
    // Writes `file` atomically; false when that fails (logged).
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine
