// gallery: a contact sheet of every battle unit and portrait, to judge the art and animation.
//   gallery --out FILE.png [--frames N] [--only Danh_Gan_3] [--section lineup|animations|portraits]
//           [--scale S] [--assets DIR]
//   gallery --out FILE.png --skeleton skeletons/CAB.json [--frames N] [--scale S]
// Headless. Sections: the line-up (every unit in every skin, standing, at about 1.25x its size in
// battle on the battle ground); the animation strips (every unit and skin, N frames of each
// animation; an attack's impact frame is marked); the portraits (idle, victory and the UI
// animation in hero-card frames). Reads the units from the configuration file, so what it shows
// is what the game plays. With --skeleton, the strips of any one skeleton (the battle skills' items),
// every animation on a row, each frame sized to what the animation covers. Exits 1 when a skeleton
// does not load (named on stderr).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "data/CharacterDataManager.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/Textures.h"

namespace {
using namespace engine;

struct Unit {
    const CharacterData* data;
    std::string name;
    std::string title;
    SpineData spine, ui;
};

const Color kGround = Color::Hex(0x5fa646), kGroundDark = Color::Hex(0x4e9140), kPanel = Color::Hex(0x2f4a24);
const Color kInk = Color::Hex(0x1a1008), kPaper = Color::Hex(0xfff4d6), kHit = Color::Hex(0xff5a3c);

void Label(Renderer& r, const std::string& text, float x, float y, int size, Color color,
           bool centred = false) {
    TextStyle style;
    style.pixelSize = size;
    style.outline = size >= 14 ? 2 : 1;
    style.outlineColor = color.r + color.g + color.b > 1.5f ? kInk : kPaper;
    const Sprite& s = Textures::Text(text, style);
    if (!s.valid()) return;
    const float left = centred ? x - s.pixelSize.x / 2 : x;
    const Vec2 corners[4] = {{left, y},
                             {left + s.pixelSize.x, y},
                             {left + s.pixelSize.x, y + s.pixelSize.y},
                             {left, y + s.pixelSize.y}};
    r.DrawQuad(s.texture, s.source, corners, color);
}

// Feet at (x, y) on screen, `scale` pixels per skeleton unit.
void DrawPose(Renderer& r, SkeletonInstance& unit, float x, float y, float scale, Color tint = {}) {
    SkeletonDrawing::Draw(r, unit.skeleton.BuildDrawList(), Affine2D{scale, 0, 0, -scale, x, y}, tint);
}

void Pose(SkeletonInstance& unit, const std::string& skin, const std::string& anim, float time, bool loop) {
    unit.SetSkin(skin);
    unit.Play(anim, loop);
    unit.Advance(time);
}

// The cell: a patch of battle ground with a soft lighter disc where the unit stands.
void Ground(Renderer& r, float x, float y, float w, float h, bool odd) {
    r.FillRect({x, y, w, h}, odd ? kGround : kGroundDark);
    r.FillRect({x + 4, y + h - 22, w - 8, 14}, Color::Hex(0x6db451, 0.8f));
}

std::vector<Unit> Units(const std::string& only) {
    std::vector<Unit> out;
    const auto& manager = CharacterDataManager::Instance();
    for (const auto* list : {&manager.meelesMergerOrder, &manager.rangesMergerOrder})
        for (const CharacterData& data : *list) {
            const std::string name(ToString(data.id));
            if (!only.empty() && name != only) continue;
            out.push_back({&data, name, data.characterName, data.spineData, data.uiSpineData});
        }
    return out;
}

std::vector<std::string> AnimationsOf(const CharacterData* data) {
    std::vector<std::string> out;
    for (const AnimInfo& info : data->animInfos)
        if (info.id != AnimID::UI)
            for (const AnimData& anim : info.animDatas) out.push_back(anim.anim);
    return out;
}

// A headless sheet of the given size, cleared and made the current renderer; none (said on stderr)
// when it cannot be made.
std::unique_ptr<Renderer> Sheet(int width, int height) {
    std::string error;
    auto renderer = Renderer::CreateHeadless(width, height, error);
    if (!renderer) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return nullptr;
    }
    Graphics::SetRenderer(renderer.get());
    renderer->Clear(kPanel);
    return renderer;
}

// Writes the sheet; true when it was written.
bool Save(Renderer& r, const std::filesystem::path& out) {
    std::string error;
    r.Present();
    if (r.SavePng(out, error)) return true;
    std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return false;
}

// Every animation of one skeleton on a row of `frames` poses, the cells as big as the largest pose.
int SkeletonStrips(const std::string& file, int frames, float scale, const std::filesystem::path& out) {
    std::unique_ptr<SkeletonInstance> item;
    try {
        item = std::make_unique<SkeletonInstance>(SkeletonCache::Get(file));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
    const auto& animations = item->skeleton.Data().Animations();
    const auto at = [&](size_t a, int f) {
        const float length = animations[a].Duration();
        return frames > 1 ? length * static_cast<float>(f) / static_cast<float>(frames - 1) : 0.f;
    };
    Rect bounds{0, 0, 0, 0};
    bool any = false;
    for (size_t a = 0; a < animations.size(); ++a)
        for (int f = 0; f < frames; ++f) {
            Pose(*item, "default", animations[a].Name(), at(a, f), false);
            const Rect b =
                SkeletonDrawing::Bounds(item->skeleton.BuildDrawList(), Affine2D{scale, 0, 0, -scale, 0, 0});
            if (b.w <= 0 || b.h <= 0) continue;
            if (!any) bounds = b;
            const float x1 = std::max(bounds.x + bounds.w, b.x + b.w),
                        y1 = std::max(bounds.y + bounds.h, b.y + b.h);
            bounds.x = std::min(bounds.x, b.x), bounds.y = std::min(bounds.y, b.y);
            bounds.w = x1 - bounds.x, bounds.h = y1 - bounds.y;
            any = true;
        }
    const float pad = 12, head = 40, cellW = std::ceil(bounds.w + 2 * pad),
                cellH = std::ceil(bounds.h + 2 * pad);
    auto renderer = Sheet(static_cast<int>(cellW * frames + 2 * pad),
                          static_cast<int>((cellH + head) * animations.size() + pad));
    if (!renderer) return 1;
    Renderer& r = *renderer;
    for (size_t a = 0; a < animations.size(); ++a) {
        const float y = pad + a * (cellH + head);
        Label(r,
              file + "  \"" + animations[a].Name() + "\"  " +
                  std::to_string(animations[a].Duration()).substr(0, 5) + " s",
              pad, y, 18, kPaper);
        for (int f = 0; f < frames; ++f) {
            const float x = pad + f * cellW;
            Ground(r, x, y + head - 8, cellW - 3, cellH - 3, f % 2);
            Pose(*item, "default", animations[a].Name(), at(a, f), false);
            // The skeleton's origin sits where the bounds of all its poses put it.
            DrawPose(r, *item, x + pad - bounds.x, y + head - 8 + pad - bounds.y, scale);
            Label(r, std::to_string(at(a, f)).substr(0, 4), x + 4, y + head - 6, 12, kPaper);
        }
    }
    if (!Save(r, out)) return 1;
    std::printf("gallery: %s, %zu animations -> %s\n", file.c_str(), animations.size(), out.string().c_str());
    item.reset();
    Textures::Clear();
    Graphics::SetRenderer(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a labelled contact sheet of the units, their animations and portraits"};
    std::filesystem::path out, assets;
    int frames = 4;
    float scale = 0.6f;
    std::string only, section, skeletonFile;
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--skeleton", skeletonFile,
                   "one skeleton file instead of the units, e.g. skeletons/CAB.json");
    app.add_option("--frames", frames, "frames shown of each animation")->check(CLI::Range(1, 12));
    app.add_option("--scale", scale, "pixels per skeleton unit (0.48 is the battle size)")
        ->check(CLI::Range(0.2, 3.0));
    app.add_option("--only", only, "one unit, e.g. Danh_Gan_3");
    app.add_option("--section", section, "only one section")
        ->check(CLI::IsMember({"lineup", "animations", "portraits"}));
    app.add_option("--assets", assets, "content folder (default: the game's)");
    CLI11_PARSE(app, argc, argv);
    Assets::SetRoot(assets.empty() ? Assets::FindDefaultRoot(argv[0]) : assets);
    if (!skeletonFile.empty()) return SkeletonStrips(skeletonFile, frames, scale, out);

    std::vector<Unit> units;
    try {
        units = Units(only);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
    if (units.empty()) {
        std::fprintf(stderr, "gallery: no unit %s\n", only.c_str());
        return 1;
    }
    const std::vector<std::string> animations = AnimationsOf(units.front().data);
    const size_t skinCount = units.front().spine.skins.size();

    // Layout, in pixels.
    const float cell = std::round(150 * scale / 0.6f), cellH = std::round(170 * scale / 0.6f);
    const float head = 150, title = 56, gap = 18;
    const int lineupColumns = 10;
    const float lineupW = lineupColumns * cell;
    const float stripW = static_cast<float>(animations.size() * frames) * cell * 0.7f;
    const float width = std::max(lineupW, stripW) + head + 2 * gap;
    const size_t kinds = only.empty() ? 2 : 1;
    const auto shown = [&](const char* name) { return section.empty() || section == name; };
    const float lineupH = shown("lineup") ? title + kinds * skinCount * cellH + gap : 0;
    const float stripsH =
        shown("animations") ? title + 30 + units.size() * skinCount * cellH * 0.85f + gap : 0;
    const float cardW = cell * 0.9f, cardH = cellH;
    const float portraitsH = shown("portraits") ? title + (units.size() + 1) / 2 * (cardH + 30) + gap : 0;
    auto renderer = Sheet(static_cast<int>(width), static_cast<int>(lineupH + stripsH + portraitsH));
    if (!renderer) return 1;
    Renderer& r = *renderer;

    std::vector<std::unique_ptr<SkeletonInstance>> battle, portrait;
    for (const Unit& unit : units) {
        try {
            battle.push_back(std::make_unique<SkeletonInstance>(SkeletonCache::Get(unit.spine.dataAsset)));
            portrait.push_back(std::make_unique<SkeletonInstance>(SkeletonCache::Get(unit.ui.dataAsset)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gallery: %s\n", e.what());
            return 1;
        }
    }

    // 1. Line-up: melee then ranged, a row per skin.
    float y = gap;
    if (shown("lineup")) {
        Label(r, "Line-up: every tier in every skin", gap, y, 26, kPaper);
        y += title;
        for (size_t kind = 0; kind < kinds; ++kind)
            for (size_t skin = 0; skin < skinCount; ++skin) {
                Label(r,
                      (kind == 0 && only.empty() ? "melee / "
                       : only.empty()            ? "ranged / "
                                                 : "") +
                          units.front().spine.skins[skin],
                      gap, y + cellH / 2 - 10, 18, kPaper);
                for (int column = 0; column < lineupColumns; ++column) {
                    const size_t u = kind * lineupColumns + column;
                    if (u >= units.size()) break;
                    const float x = head + gap + column * cell;
                    Ground(r, x, y, cell - 4, cellH - 4, (column + skin) % 2);
                    Pose(*battle[u], units[u].spine.skins[skin], "idle_1", 0.3f, true);
                    DrawPose(r, *battle[u], x + cell / 2, y + cellH - 20, scale);
                    Label(r, units[u].name.substr(units[u].name.find('_') + 1), x + cell / 2, y + 4, 12,
                          kPaper, true);
                }
                y += cellH;
            }
        y += gap;
    }

    // 2. Animation strips.
    if (shown("animations")) {
        Label(r, "Animations (" + std::to_string(frames) + " frames each; red bar: the hit moment)", gap, y,
              26, kPaper);
        y += title;
        const float frameW = cell * 0.7f, rowH = cellH * 0.85f;
        for (size_t a = 0; a < animations.size(); ++a)
            Label(r, animations[a], head + gap + (a * frames + frames / 2.f) * frameW, y, 14, kPaper, true);
        y += 30;
        for (size_t u = 0; u < units.size(); ++u) {
            for (size_t skin = 0; skin < skinCount; ++skin) {
                Label(r, units[u].name + " " + units[u].spine.skins[skin], gap, y + rowH / 2 - 8, 14, kPaper);
                for (size_t a = 0; a < animations.size(); ++a) {
                    const Animation* anim = battle[u]->skeleton.Data().FindAnimation(animations[a]);
                    if (!anim) continue;
                    const auto event = anim->FirstEventTime("hit");
                    for (int f = 0; f < frames; ++f) {
                        float t =
                            anim->Duration() * f / std::max(1, frames - (anim->Name() == "die" ? 1 : 0));
                        bool impact = false;
                        // Show the impact itself in place of the frame nearest to it.
                        if (event && frames > 1 &&
                            std::fabs(t - *event) <= anim->Duration() / (2.f * frames) + 1e-4f) {
                            t = *event;
                            impact = true;
                        }
                        const float x = head + gap + (a * frames + f) * frameW;
                        Ground(r, x, y, frameW - 2, rowH - 2, a % 2);
                        Pose(*battle[u], units[u].spine.skins[skin], animations[a], t, false);
                        DrawPose(r, *battle[u], x + frameW * 0.45f, y + rowH - 16, scale * 0.8f);
                        if (impact) r.FillRect({x + 4, y + rowH - 8, frameW - 10, 4}, kHit);
                    }
                }
                y += rowH;
            }
        }
        y += gap;
    }

    // 3. Portraits: idle, victory and the UI animation, in card frames.
    if (shown("portraits")) {
        Label(r, "Portraits: idle / victory / ui in every skin", gap, y, 26, kPaper);
        y += title;
        const char* portraitAnims[] = {"idle_1", "victory_1", "ui"};
        const float portraitTimes[] = {0.3f, 0.4f, 0.55f};
        for (size_t u = 0; u < units.size(); ++u) {
            const float x0 = gap + (u % 2) * (width / 2);
            const float y0 = y + (u / 2) * (cardH + 30);
            Label(r, units[u].name + "  " + units[u].title, x0, y0, 14, kPaper);
            for (size_t skin = 0; skin < skinCount; ++skin)
                for (int a = 0; a < 3; ++a) {
                    const float x = x0 + (skin * 3 + a) * (cardW + 6);
                    r.FillRect({x, y0 + 22, cardW, cardH - 6}, Color::Hex(0x7a4a22));
                    r.FillRect({x + 3, y0 + 25, cardW - 6, cardH - 12},
                               u < 10 ? Color::Hex(0xe8a060) : Color::Hex(0x70a8d8));
                    r.FillRect({x + 3, y0 + 25, cardW - 6, (cardH - 12) * 0.45f},
                               u < 10 ? Color::Hex(0xf2c090) : Color::Hex(0x98c8ee));
                    Pose(*portrait[u], units[u].ui.skins[skin], portraitAnims[a], portraitTimes[a], true);
                    DrawPose(r, *portrait[u], x + cardW / 2, y0 + cardH + 4, (cardH - 30) / 150.f);
                }
        }
    }

    if (!Save(r, out)) return 1;
    std::printf("gallery: %zu units -> %s\n", units.size(), out.string().c_str());
    battle.clear();
    portrait.clear();
    Textures::Clear();
    Graphics::SetRenderer(nullptr);
    return 0;
}
