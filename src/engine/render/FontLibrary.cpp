#include "engine/render/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string Match(const char* pattern) {
    FcInit();  // once; later calls return at once
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return file;
}

// Decodes one UTF-8 code point; invalid bytes read as U+FFFD and advance one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}
}  // namespace

bool FontLibrary::Init() {
    if (ready_) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("cannot start font rendering: ") + TTF_GetError());
        return false;
    }
    // Where fonts-dejavu-core puts the face fontconfig would name: opened from there, a launch
    // reads no font configuration until a label needs the fallback face.
    if (access(kDebianMainFont, R_OK) == 0) {
        main_ = kDebianMainFont;
    } else {
        main_ = Match("DejaVu Sans:style=Bold");
        if (main_.empty()) main_ = Fallback();
    }
    bold_ = main_;
    if (main_.empty()) {
        Log::Error("no font found through fontconfig (install fonts-dejavu-core)");
        return false;
    }
    ready_ = true;
    return true;
}

const std::string& FontLibrary::Fallback() {
    if (!fallbackSought_) {
        fallbackSought_ = true;
        fallback_ = Match("WenQuanYi Micro Hei");
        if (fallback_.empty()) fallback_ = Match("sans-serif:lang=zh-cn");
    }
    return fallback_;
}

const std::string& FontLibrary::MainFontPath() { return main_; }
const std::string& FontLibrary::FallbackFontPath() { return Fallback(); }

bool FontLibrary::NeedsFallback(TTF_Font* main, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x80 && !TTF_GlyphIsProvided32(main, cp)) return true;
    }
    return false;
}

std::string FontLibrary::MissingGlyphs(std::string_view utf8, bool bold) {
    TTF_Font* face = FontFor(utf8, 16, bold, 0);
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
        const size_t from = i;
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n' || (face && TTF_GlyphIsProvided32(face, cp))) continue;
        const std::string_view character = utf8.substr(from, i - from);
        if (missing.find(character) == std::string::npos) missing += character;
    }
    return missing;
}

TTF_Font* FontLibrary::FontFor(std::string_view utf8, int pixelSize, bool bold, int outline) {
    if (!Init()) return nullptr;
    auto open = [&](const std::string& file) -> TTF_Font* {
        if (auto it = open_.find(std::make_tuple(std::string_view(file), pixelSize, outline));
            it != open_.end())
            return it->second.get();
        TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) {
            Log::Error(file + ": cannot open font: " + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontOutline(f, outline);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        open_[std::make_tuple(file, pixelSize, outline)].reset(f);
        return f;
    };
    TTF_Font* main = open(bold ? bold_ : main_);
    if (main && NeedsFallback(main, utf8) && !Fallback().empty()) {
        if (TTF_Font* cjk = open(fallback_)) return cjk;
    }
    return main;
}

void FontLibrary::Closer::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

void FontLibrary::Shutdown() {
    open_.clear();
    ready_ = false;
    fallbackSought_ = false;
}

}  // namespace engine
