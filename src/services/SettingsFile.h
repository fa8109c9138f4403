#pragma once
// Reading one of the services' JSON settings files from the data folder (the ad network's and the
// store's, which share "LocalAdNetwork.json"): a missing file gives the defaults without an
// error, an unreadable one the defaults with the reason, and the rest is `Settings::Parse`'s.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/AtomicFile.h"

namespace MyGame {

template <class Settings>
Settings ReadSettingsFile(const std::filesystem::path& file, std::string* error,
                          std::string_view defaultsNote) {
    const engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(file, 1u << 20);
    if (read.missing) {
        if (error) error->clear();
        return Settings();
    }
    if (!read) {
        if (error) *error = read.error + std::string(defaultsNote);
        return Settings();
    }
    return Settings::Parse(read.bytes, file.string(), error);
}

}  // namespace MyGame
