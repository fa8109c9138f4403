#include "engine/debug/DebugConsole.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

#if ML_DEVELOPER
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#endif

namespace engine {

DebugConsole& DebugConsole::Main() {
    static DebugConsole console;
    return console;
}

DebugConsole::~DebugConsole() { Detach(); }

DebugConsole::Entry& DebugConsole::Put(const std::string& name, Entry::Kind kind) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    Entry& entry = it != entries_.end() ? (*it = Entry{}) : entries_.emplace_back();
    entry.kind = kind;
    entry.name = name;
    return entry;
}

void DebugConsole::AddAction(const std::string& name, std::function<void()> run) {
    Put(name, Entry::Kind::Action).run = std::move(run);
}

void DebugConsole::AddInt(const std::string& name, std::function<int()> get, std::function<void(int)> set,
                          int min, int max) {
    Entry& e = Put(name, Entry::Kind::Int);
    e.getInt = std::move(get);
    e.setInt = std::move(set);
    e.min = std::min(min, max);
    e.max = std::max(min, max);
}

void DebugConsole::AddBool(const std::string& name, std::function<bool()> get,
                           std::function<void(bool)> set) {
    Entry& e = Put(name, Entry::Kind::Bool);
    e.getInt = [get = std::move(get)] { return get() ? 1 : 0; };
    e.setInt = [set = std::move(set)](int value) { set(value != 0); };
    e.max = 1;
}

void DebugConsole::AddChoice(const std::string& name, std::vector<std::string> choices,
                             std::function<int()> get, std::function<void(int)> set) {
    Entry& e = Put(name, Entry::Kind::Choice);
    e.max = static_cast<int>(choices.size()) - 1;
    e.choices = std::move(choices);
    e.getInt = std::move(get);
    e.setInt = std::move(set);
}

void DebugConsole::AddFigure(const std::string& name, std::function<void(std::string&)> read) {
    Put(name, Entry::Kind::Figure).read = std::move(read);
}

const DebugConsole::Entry* DebugConsole::Find(const std::string& name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it != entries_.end() ? &*it : nullptr;
}

bool DebugConsole::Run(const std::string& name) {
    const Entry* e = Find(name);
    if (!e || e->kind != Entry::Kind::Action || !e->run) return false;
    e->run();
    return true;
}

bool DebugConsole::SetValue(const std::string& name, int value) {
    const Entry* e = Find(name);
    if (!e || e->kind == Entry::Kind::Action || e->kind == Entry::Kind::Figure || !e->setInt) return false;
    // A choice with nothing to choose takes nothing.
    if (e->kind == Entry::Kind::Choice && e->choices.empty()) return false;
    e->setInt(std::clamp(value, e->min, e->max));
    return true;
}

void DebugConsole::NoteFrame(double seconds) {
    NoteFrame(seconds, allocationCounter ? allocationCounter() : 0);
}

void DebugConsole::NoteFrame(double seconds, long long allocationsSoFar) {
    frameMs_ = seconds * 1000;
    allocationsLastFrame_ = allocationsSeen_ < 0 ? 0 : allocationsSoFar - allocationsSeen_;
    allocationsSeen_ = allocationsSoFar;
}

void DebugConsole::WriteFigures(std::vector<std::string>& lines) const {
    lines.resize(2);
    char text[64];
    std::snprintf(text, sizeof text, "frame %.2f ms", frameMs_);
    lines[0] = text;
    std::snprintf(text, sizeof text, "allocations %lld a frame", allocationsLastFrame_);
    lines[1] = text;
    std::string value;
    for (const Entry& e : entries_) {
        if (e.kind != Entry::Kind::Figure || !e.read) continue;
        value.clear();
        e.read(value);
        lines.push_back(e.name + " " + value);
    }
}

void DebugConsole::Reset() {
    entries_.clear();
    shown_ = false;
    frameMs_ = 0;
    allocationsSeen_ = -1;
    allocationsLastFrame_ = 0;
}

#if ML_DEVELOPER

struct DebugConsole::Backend {
    ImGuiContext* context = nullptr;
    SDL_Window* window = nullptr;  // none headless
    // Headless: ImGui draws into this frame through SDL's software renderer.
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ownsRenderer = false;
    bool platformStarted = false, drawingStarted = false;
    std::vector<std::string> figures;
    ~Backend() {
        if (context) {
            ImGui::SetCurrentContext(context);
            if (drawingStarted) ImGui_ImplSDLRenderer_Shutdown();
            if (platformStarted) ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(context);
        }
        if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
    }
};

namespace {
ImGuiContext* NewContext() {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game (the window's place is not kept)
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    return context;
}
}  // namespace

bool DebugConsole::Attach(SDL_Window* window, SDL_Renderer* renderer) {
    Detach();
    if (!window || !renderer) return false;
    auto backend = std::make_unique<Backend>();
    backend->context = NewContext();
    backend->window = window;
    backend->renderer = renderer;
    backend->platformStarted = ImGui_ImplSDL2_InitForSDLRenderer(window);
    backend->drawingStarted = backend->platformStarted && ImGui_ImplSDLRenderer_Init(renderer);
    if (!backend->drawingStarted) return false;
    backend_ = std::move(backend);
    return true;
}

bool DebugConsole::AttachOffscreen(int width, int height) {
    Detach();
    if (width <= 0 || height <= 0) return false;
    auto backend = std::make_unique<Backend>();
    backend->frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (backend->frame) backend->renderer = SDL_CreateSoftwareRenderer(backend->frame);
    if (!backend->renderer) return false;
    backend->ownsRenderer = true;
    SDL_SetRenderDrawBlendMode(backend->renderer, SDL_BLENDMODE_BLEND);
    backend->context = NewContext();
    ImGui::GetIO().DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    backend->drawingStarted = ImGui_ImplSDLRenderer_Init(backend->renderer);
    if (!backend->drawingStarted) return false;
    backend_ = std::move(backend);
    return true;
}

void DebugConsole::Detach() { backend_.reset(); }

bool DebugConsole::attached() const { return backend_ != nullptr; }

bool DebugConsole::ProcessEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
        if (!event.key.repeat) shown_ = !shown_;
        return true;
    }
    if (!backend_ || !backend_->window || !shown_) return false;
    ImGui::SetCurrentContext(backend_->context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

namespace {

// The options as widgets; a changed widget goes through the console's own rule for its value.
void DrawEntries(DebugConsole& console, std::vector<std::string>& figures) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({340, 0}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (!ImGui::Begin("Debug console (F1)")) {
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Figures", ImGuiTreeNodeFlags_DefaultOpen)) {
        console.WriteFigures(figures);
        for (const std::string& line : figures) ImGui::TextUnformatted(line.c_str());
    }
    if (ImGui::CollapsingHeader("Options", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const DebugConsole::Entry& e : console.entries()) {
            ImGui::PushID(e.name.c_str());
            switch (e.kind) {
                case DebugConsole::Entry::Kind::Action:
                    if (ImGui::Button(e.name.c_str())) console.Run(e.name);
                    break;
                case DebugConsole::Entry::Kind::Bool: {
                    bool value = e.getInt && e.getInt() != 0;
                    if (ImGui::Checkbox(e.name.c_str(), &value)) console.SetValue(e.name, value ? 1 : 0);
                    break;
                }
                case DebugConsole::Entry::Kind::Int: {
                    int value = e.getInt ? e.getInt() : 0;
                    if (ImGui::InputInt(e.name.c_str(), &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                        console.SetValue(e.name, value);
                    break;
                }
                case DebugConsole::Entry::Kind::Choice: {
                    const int index = e.getInt ? e.getInt() : 0;
                    const char* shownName = index >= 0 && index < static_cast<int>(e.choices.size())
                                                ? e.choices[index].c_str()
                                                : "-";
                    if (ImGui::BeginCombo(e.name.c_str(), shownName)) {
                        for (int i = 0; i < static_cast<int>(e.choices.size()); ++i)
                            if (ImGui::Selectable(e.choices[i].c_str(), i == index))
                                console.SetValue(e.name, i);
                        ImGui::EndCombo();
                    }
                    break;
                }
                case DebugConsole::Entry::Kind::Figure:
                    break;
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
}

}  // namespace

void DebugConsole::Draw(Renderer& target) {
    if (!backend_ || !shown_) return;
    Backend& b = *backend_;
    ImGui::SetCurrentContext(b.context);
    ImGuiIO& io = ImGui::GetIO();
    if (b.window) {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        // Headless: a fixed step and the engine's pointer, as the game sees them.
        ImGui_ImplSDLRenderer_NewFrame();
        io.DeltaTime = 1.f / 60;
        const Vec2 at = Input::mousePosition();
        io.MousePos = {at.x, at.y};
        io.MouseDown[0] = Input::GetMouseButton() || Input::GetMouseButtonDown();
    }
    ImGui::NewFrame();
    DrawEntries(*this, b.figures);
    ImGui::Render();
    if (b.window) {
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        return;
    }
    // Drawn onto a clear frame, SDL's blending leaves premultiplied colours: laid over the game's
    // frame as one picture.
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 0);
    SDL_RenderClear(b.renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderFlush(b.renderer);
    const int w = b.frame->w, h = b.frame->h;
    const TextureId picture = target.CreateTexturePremultiplied(static_cast<const uint32_t*>(b.frame->pixels),
                                                                w, h, b.frame->pitch / 4);
    if (!picture) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Vec2 corners[4] = {{0, 0}, {fw, 0}, {fw, fh}, {0, fh}};
    target.DrawQuad(picture, Rect{0, 0, fw, fh}, corners, Color{1, 1, 1, 1});
    target.DestroyTexture(picture);
}

#else  // a player's build: the entries stay, nothing is drawn

struct DebugConsole::Backend {};
bool DebugConsole::Attach(SDL_Window*, SDL_Renderer*) { return false; }
bool DebugConsole::AttachOffscreen(int, int) { return false; }
void DebugConsole::Detach() { backend_.reset(); }
bool DebugConsole::attached() const { return false; }
bool DebugConsole::ProcessEvent(const SDL_Event&) { return false; }
void DebugConsole::Draw(Renderer&) {}

#endif

}  // namespace engine
