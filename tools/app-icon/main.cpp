// app-icon: renders the game's icon for the desktop's icon theme, as the package installs it.
//   app-icon --svg FILE --out DIR SIZE...     writes DIR/<S>x<S>/apps/merge-legion.png for each size
// The build runs it on assets/art/app/merge-legion.svg; the same SVG is installed as the scalable
// icon, so every size comes from one picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/SvgRasterizer.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    CLI::App app{"Renders the game's icon as PNG files of the icon theme's sizes"};
    fs::path svgFile, out;
    std::vector<int> sizes;
    app.add_option("--svg", svgFile, "the icon's SVG")->required()->check(CLI::ExistingFile);
    app.add_option("--out", out, "the icon theme's folder (e.g. hicolor)")->required();
    app.add_option("sizes", sizes, "sizes in pixels")->required()->check(CLI::Range(8, 1024));
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(svgFile, std::ios::binary);
    std::ostringstream svg;
    svg << in.rdbuf();
    for (const int size : sizes) {
        std::string error;
        engine::Image32 image;
        if (!engine::SvgRasterizer::Rasterize(svg.str(), size, size, image, error)) {
            std::fprintf(stderr, "app-icon: %s: %s\n", svgFile.string().c_str(), error.c_str());
            return 1;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path target = out / folder / "apps" / "merge-legion.png";
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (!engine::WritePng(target, image, error)) {
            std::fprintf(stderr, "app-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
