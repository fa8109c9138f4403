// iconsheet: a contact sheet of the game's pictures, to judge the art at the size it is used.
//   iconsheet --out FILE.png [--cell PX] [--columns N] [--under art/fx] [--assets DIR]
// Draws every SVG under assets/art (unit parts excepted: their skeletons show them) in a labelled
// grid on a mid-tone ground, headless. Exits 1 when a picture does not rasterise (named on stderr).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Assets.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"

namespace {

std::vector<std::string> Pictures(const std::filesystem::path& root, const std::string& under) {
    std::vector<std::string> out;
    const std::filesystem::path base = root / under;
    if (!std::filesystem::is_directory(base)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        if (relative.starts_with("art/units/")) continue;
        out.push_back(relative);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Quad(engine::Renderer& renderer, const engine::Sprite& sprite, float x, float y, float w, float h,
          engine::Color tint = {}) {
    const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    renderer.DrawQuad(sprite.texture, sprite.source, corners, tint);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a labelled contact sheet of the game's pictures"};
    std::filesystem::path out;
    std::filesystem::path assets;
    std::string under = "art";
    int cell = 128;
    int columns = 12;
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--cell", cell, "picture size in pixels")->check(CLI::Range(16, 512));
    app.add_option("--columns", columns, "pictures per row")->check(CLI::Range(1, 64));
    app.add_option("--under", under, "folder of the content to show (default: art)");
    app.add_option("--assets", assets, "content folder (default: the game's)");
    CLI11_PARSE(app, argc, argv);

    engine::Assets::SetRoot(assets.empty() ? engine::Assets::FindDefaultRoot(argv[0]) : assets);
    const std::vector<std::string> pictures = Pictures(engine::Assets::Root(), under);
    if (pictures.empty()) {
        std::fprintf(stderr, "iconsheet: no pictures under %s\n",
                     (engine::Assets::Root() / under).string().c_str());
        return 1;
    }

    const int label = 30;
    const int pad = 8;
    const int cellW = cell + 2 * pad;
    const int cellH = cell + label + 2 * pad;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    std::string error;
    auto renderer = engine::Renderer::CreateHeadless(columns * cellW, rows * cellH, error);
    if (!renderer) {
        std::fprintf(stderr, "iconsheet: %s\n", error.c_str());
        return 1;
    }
    engine::Graphics::SetRenderer(renderer.get());
    renderer->Clear(engine::Color::Hex(0x6b7a5a));

    engine::TextStyle style;
    style.pixelSize = 11;
    style.bold = false;
    int broken = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const float x = static_cast<float>((static_cast<int>(i) % columns) * cellW);
        const float y = static_cast<float>((static_cast<int>(i) / columns) * cellH);
        // A checker of two tones behind each picture shows its transparent edges.
        const bool odd = ((i % columns) + (i / columns)) % 2;
        renderer->FillRect({x + 2, y + 2, float(cellW - 4), float(cellH - 4)},
                           engine::Color::Hex(odd ? 0x7d8c6a : 0x8a9a76));
        const engine::Vec2 natural = engine::Textures::SvgSize(pictures[i]);
        const float scale = natural.x > 0 ? std::min(cell / natural.x, cell / natural.y) : 0.0f;
        const float w = natural.x * scale, h = natural.y * scale;
        // Rasterised at the drawn size: a square texture would letterbox a wide picture twice.
        const engine::Sprite& sprite =
            natural.x > 0 ? engine::Textures::Svg(pictures[i], std::max(1, static_cast<int>(w + 0.5f)),
                                                  std::max(1, static_cast<int>(h + 0.5f)))
                          : engine::Textures::White();
        if (natural.x <= 0 || !sprite.valid()) {
            std::fprintf(stderr, "iconsheet: %s does not rasterise\n", pictures[i].c_str());
            renderer->FillRect({x + pad, y + pad, float(cell), float(cell)}, engine::Color::Hex(0xe8344a));
            ++broken;
        } else {
            Quad(*renderer, sprite, x + pad + (cell - w) / 2, y + pad + (cell - h) / 2, w, h);
        }
        std::string name = pictures[i].substr(4);  // without "art/"
        if (name.size() > 4) name.resize(name.size() - 4);
        while (name.size() > 4 && engine::Textures::MeasureText(name, style).x > cellW - 4) name.erase(0, 1);
        const engine::Sprite& text = engine::Textures::Text(name, style);
        if (text.valid())
            Quad(*renderer, text, x + (cellW - text.pixelSize.x) / 2, y + pad + cell + 6, text.pixelSize.x,
                 text.pixelSize.y, engine::Color::Hex(0x1a1008));
    }
    renderer->Present();
    if (!renderer->SavePng(out, error)) {
        std::fprintf(stderr, "iconsheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("iconsheet: %zu pictures -> %s\n", pictures.size(), out.string().c_str());
    engine::Textures::Clear();
    engine::Graphics::SetRenderer(nullptr);
    return broken ? 1 : 0;
}
