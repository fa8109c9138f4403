#pragma once
// The developer's console over the game in the window (Dear ImGui): the options a game registers
// (actions, whole numbers, switches, a choice among names) and live figures (the frame's time and
// allocations, and whatever the game reports, such as the board's state). F1 shows and hides it.
// While it is shown it takes the presses and keys that land on it; the rest reach the game.
//
// The entries are plain data, so a test (or a tool) can find an option by name and use it as the
// console's widget would, with no window at all. Only a developer build (ML_DEVELOPER) draws it:
// a player's build keeps the entries and never links ImGui, so Attach answers false there.
//
// Headless runs draw it only when asked (--console): ImGui draws into a frame of SDL's software
// renderer, laid over the game's frame as one picture, and reads the pointer the input script
// moves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Renderer;

class DebugConsole {
public:
    static constexpr const char* kToggleKeyName = "F1";

    struct Entry {
        enum class Kind { Action, Int, Bool, Choice, Figure };
        Kind kind = Kind::Action;
        std::string name;
        std::function<void()> run;               // Action
        std::function<int()> getInt;             // Int, Choice (the index), Bool (0 or 1)
        std::function<void(int)> setInt;         // Int, Choice, Bool
        int min = 0, max = 0;                    // Int: the values offered
        std::vector<std::string> choices;        // Choice
        std::function<void(std::string&)> read;  // Figure: writes its text (reuse the string)
    };

    static DebugConsole& Main();
    ~DebugConsole();

    // Registration, once at start-up (a second entry of a name replaces the first).
    void AddAction(const std::string& name, std::function<void()> run);
    void AddInt(const std::string& name, std::function<int()> get, std::function<void(int)> set, int min,
                int max);
    void AddBool(const std::string& name, std::function<bool()> get, std::function<void(bool)> set);
    void AddChoice(const std::string& name, std::vector<std::string> choices, std::function<int()> get,
                   std::function<void(int)> set);
    void AddFigure(const std::string& name, std::function<void(std::string&)> read);
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* Find(const std::string& name) const;

    // What a widget does: an action runs; a number is kept within its range, a choice within its
    // list, before it is set. False when no option of that name and kind exists.
    bool Run(const std::string& name);
    bool SetValue(const std::string& name, int value);

    bool shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    // The frame figures the game loop reports once per frame: its time and the allocations made
    // so far by the program, as `allocationCounter` answers (a program that counts them sets it;
    // none counts 0).
    void NoteFrame(double seconds);
    void NoteFrame(double seconds, long long allocationsSoFar);
    long long (*allocationCounter)() = nullptr;
    double frameMilliseconds() const { return frameMs_; }
    long long allocationsLastFrame() const { return allocationsLastFrame_; }
    // The lines the console shows under "Figures", as it shows them.
    void WriteFigures(std::vector<std::string>& lines) const;

    // The window's console: false where this build has none.
    bool Attach(SDL_Window* window, SDL_Renderer* renderer);
    // A headless run's console, drawn over frames of width x height pixels.
    bool AttachOffscreen(int width, int height);
    void Detach();
    bool attached() const;
    // One SDL event of the window: true when the console took it (its key, or a press, wheel or
    // key meant for it while it is shown), so the game must not see it.
    bool ProcessEvent(const SDL_Event& event);
    // Draws the console over the frame in progress when it is shown and attached. Headless, the
    // pointer is the engine's (Input), in `target`'s pixels.
    void Draw(Renderer& target);
    // Drops the entries and hides the console (a test's fresh start).
    void Reset();

private:
    DebugConsole() = default;
    Entry& Put(const std::string& name, Entry::Kind kind);
    struct Backend;
    std::unique_ptr<Backend> backend_;
    std::vector<Entry> entries_;
    bool shown_ = false;
    double frameMs_ = 0;
    long long allocationsSeen_ = -1, allocationsLastFrame_ = 0;
};

}  // namespace engine
