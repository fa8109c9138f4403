#pragma once
// The input script both drag benchmarks play: a press on a unit at `press` seconds, then one move a
// frame round a loop over the player's half (every move to a new point), and the release.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Vec2.h"

inline void WriteDragScript(const std::filesystem::path& path, engine::Vec2 unit, double press, int moves) {
    std::ofstream out(path);
    out << press << " down " << unit.x << " " << unit.y << "\n";
    for (int i = 1; i <= moves; ++i) {
        const double a = i * 0.05;
        out << press + i / 60.0 << " move " << unit.x + 150 * std::sin(a) << " "
            << unit.y - 70 + 70 * std::cos(a * 1.3) << "\n";
    }
    out << press + (moves + 1) / 60.0 << " up " << unit.x << " " << unit.y << "\n";
}
