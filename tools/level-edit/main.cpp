// level-edit: the level designer's editor on the command line. The commands run in order on one
// scene holding an empty normal board and an empty bonus board; only save and save-bonus write
// the registry (Managers/GridCreator, or the copy given with --file).
//
//     level-edit --level 4 load show
//     level-edit --level 4 load place Danh_Gan_3 2 4 remove 1 3 save
//     level-edit --bonus 10 load-bonus next-bonus show
//     level-edit --file /tmp/GridCreator.json --bonus 115 generate-bonus place Danh_Xa_2 0 1 save-bonus
//
// Exit status: 0 done, 1 content errors (unreadable registry or unit configurations, a failed write,
// validation errors after a save, an edit the board refuses), 2 bad usage.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "battle/LevelEditor.h"
#include "core/PhysicsLayers.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"

namespace {

// Printed by --help and after each usage error. It is prose only: the accepted words are listed in
// ParseCommands and run by the chain in main, so a new command has to be added in all three
// places.
constexpr const char* kCommands =
    "Commands (run in order):\n"
    "  load | next | previous | reset | save          the normal level --level (save: its enemy rows)\n"
    "  load-bonus | next-bonus | previous-bonus | reset-bonus | generate-bonus | save-bonus\n"
    "                                                 the bonus level --bonus (steps of 7; save: both "
    "sides)\n"
    "  place UNIT X Y                                 put a unit (Danh_Gan_N or Danh_Xa_N) on slot (X, Y)\n"
    "  remove X Y                                     take the unit off slot (X, Y)\n"
    "  show                                           print the board last worked on, row 5 first\n"
    "Slots: X is the column 0 to 4, Y the row 0 to 5 (rows 0 to 2 are the player's).";

// The id is set only for place, and pos only for place and remove. Other commands carry the
// defaults, which main does not read for them.
struct Command {
    std::string name;
    ItemID id = ItemID::None;
    int2 pos;
};

// Accepts a word only if the parser consumes all of it. "3x" stops at the x and yields nothing, as
// do an empty word, "+3" and a number too large for int. "-1" does read as a number, so callers
// still need their own range check.
std::optional<int> Number(const std::string& word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The command line's words as commands; an error message for the first one that does not read.
std::optional<std::vector<Command>> ParseCommands(const std::vector<std::string>& words, std::string& error) {
    // Each word here needs a branch in main's chain. One without a branch would pass this check
    // and then do nothing, silently.
    static const std::vector<std::string> plain{
        "load",       "next",       "previous",       "reset",       "save",           "show",
        "load-bonus", "next-bonus", "previous-bonus", "reset-bonus", "generate-bonus", "save-bonus"};
    std::vector<Command> commands;
    // The index also moves inside the body, because place and remove take the words after them as
    // arguments.
    for (std::size_t i = 0; i < words.size(); ++i) {
        Command command;
        command.name = words[i];
        const bool place = command.name == "place", remove = command.name == "remove";
        if (!place && !remove) {
            if (std::find(plain.begin(), plain.end(), command.name) == plain.end()) {
                error = "unknown command \"" + command.name + "\"";
                return std::nullopt;
            }
            commands.push_back(command);
            continue;
        }
        // With "place U 2" the index is 0 and 3 words are needed, so 0 + 3 >= 3 refuses it; a
        // fourth word makes it pass. The check comes before the arguments are indexed, which keeps
        // those reads inside the vector.
        const std::size_t need = place ? 3 : 2;
        if (i + need >= words.size()) {
            error = command.name + " needs " + (place ? "UNIT X Y" : "X Y");
            return std::nullopt;
        }
        if (place) {
            // Stepping onto the unit word puts X at i + 1 and Y at i + 2, the same offsets that
            // remove has without this step.
            const std::string& unit = words[++i];
            // A name can be a known ItemID and still be no unit for the board, hence the second
            // test for melee or ranged.
            const std::optional<ItemID> id = ParseItemID(unit);
            if (!id || (!ItemType::IsMeele(*id) && !ItemType::IsRange(*id))) {
                error = "place: \"" + unit + "\" is not a melee or ranged unit (Danh_Gan_1 to Danh_Gan_10, " +
                        "Danh_Xa_1 to Danh_Xa_10)";
                return std::nullopt;
            }
            command.id = *id;
        }
        const std::optional<int> x = Number(words[i + 1]), y = Number(words[i + 2]);
        // The emptiness tests come first so that neither number is dereferenced when its word did
        // not parse.
        if (!x || !y || *x < 0 || *x >= GridCreator::Width || *y < 0 || *y >= GridCreator::Height) {
            error = command.name + ": slot \"" + words[i + 1] + " " + words[i + 2] +
                    "\" is not a column 0 to 4 and a row 0 to 5";
            return std::nullopt;
        }
        command.pos = {*x, *y};
        // Leaves the index on Y, and the loop's own increment moves to the next command. For
        // "place U 2 4 save" it goes 0, 1, 3, then 4, which is save.
        i += 2;
        commands.push_back(command);
    }
    return commands;
}

// Writes to stderr, so stdout carries only boards and save confirmations. It does not decide the
// exit status; main does that from the same result.
void Report(const LevelEditor::SaveResult& result) {
    for (const auto& line : result.warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
    for (const auto& line : result.errors) std::fprintf(stderr, "error: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Edits the game's normal and bonus levels on a board without a display"};
    app.footer(kCommands);
    // Optionals tell an option that was not given from an explicit 0, which is a valid level
    // number.
    std::filesystem::path assets, file;
    std::optional<int> level, bonus;
    std::vector<std::string> words;
    app.add_option("--assets", assets, "content folder (default: the game's)")->check(CLI::ExistingDirectory);
    app.add_option("--file", file,
                   "the level registry to edit (default: the content folder's Managers/GridCreator)");
    app.add_option("--level", level, "the normal level to edit, counted from 0 (default: the registry's)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--bonus", bonus, "the bonus level to edit (default: the registry's)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("commands", words, "commands, run in order")->required();
    try {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help
        // would print as a usage error and exit with 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "level-edit: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    std::string usageError;
    // All words are parsed before any command runs, so a typo in the last one stops the run before
    // the registry is opened.
    const std::optional<std::vector<Command>> commands = ParseCommands(words, usageError);
    if (!commands) {
        std::fprintf(stderr, "level-edit: %s\n\n%s", usageError.c_str(), app.help().c_str());
        return 2;
    }

    // The root is set before anything below looks up content, including the default registry path.
    engine::Assets::SetRoot(assets.empty() ? engine::Assets::FindDefaultRoot(argv[0]) : assets);
    if (engine::Assets::Root().empty()) {
        std::fprintf(stderr, "level-edit: content folder not found (use --assets)\n");
        return 1;
    }
    if (file.empty()) file = engine::Assets::Resolve(GridCreator::kResource);
    // Two cases end here: the configurations failed to load, or they loaded and list no melee
    // unit. An empty error text tells the second from the first when the message is chosen.
    if (!CharacterDataManager::LoadError().empty() ||
        CharacterDataManager::Instance().meelesMergerOrder.empty()) {
        const std::string& why = CharacterDataManager::LoadError();
        std::fprintf(stderr, "level-edit: %s\n",
                     why.empty() ? "the unit configurations hold no unit" : why.c_str());
        return 1;
    }
    // Declared outside the try block so that the editor outlives it and is there for the whole
    // command loop.
    std::optional<LevelEditor> editor;
    try {
        editor = LevelEditor::Open(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level-edit: %s\n", e.what());
        return 1;
    }
    // Applied after the registry is opened, so the options override the level numbers it holds.
    // Only the numbers change here.
    if (level) editor->grid.level = *level;
    if (bonus) editor->grid.bonusLevel = *bonus;

    // A scratch profile folder: the editor never touches the player's saved game.
    engine::PersistentData::SetFolder(std::filesystem::temp_directory_path() /
                                      ("ml-level-edit-" + std::to_string(::getpid())));
    engine::AtomicFile::SetSyncEnabled(false);
    PhysicsLayers::Register();
    // The scene is registered under the name that LoadSceneNow uses below, so the two strings must
    // stay the same.
    engine::SceneManager::Register("LevelEdit", LevelEditor::BuildScene);
    // The scene goes before the process's own statics do, on every way out.
    struct UnloadScene {
        // Locals are destroyed in reverse order, so this unloads the scene while the editor,
        // declared earlier, still exists. The early returns in the command loop are covered too.
        ~UnloadScene() { engine::SceneManager::UnloadAll(); }
    } unloadScene;
    engine::SceneManager::LoadSceneNow("LevelEdit");

    // Remembers validation errors from a save while later commands go on running.
    int status = 0;
    for (const Command& command : *commands) {
        const std::string& name = command.name;
        // Only place and remove fill this in; an empty text means the edit was accepted.
        std::string refused;
        if (name == "load")
            editor->LoadLevel();
        else if (name == "next")
            editor->NextLevel();
        else if (name == "previous")
            editor->PreviousLevel();
        else if (name == "reset")
            editor->Reset();
        else if (name == "load-bonus")
            editor->LoadLevelBonus();
        else if (name == "next-bonus")
            editor->NextBonusLevel();
        else if (name == "previous-bonus")
            editor->PreviousBonusLevel();
        else if (name == "reset-bonus")
            editor->ResetLevelBonus();
        else if (name == "generate-bonus")
            editor->GenerateLevelBonus();
        else if (name == "place")
            refused = editor->Place(command.id, command.pos);
        else if (name == "remove")
            refused = editor->Remove(command.pos);
        else if (name == "show")
            std::fputs(editor->Show().c_str(), stdout);
        else if (name == "save" || name == "save-bonus") {
            // The two save commands differ in this call and in the message below. The Save() call
            // and its report are shared.
            if (name == "save")
                editor->SaveLevelData();
            else
                editor->SaveLevelBonusData();
            const LevelEditor::SaveResult result = editor->Save();
            Report(result);
            // The single error means the save failed and ends the run, skipping the remaining
            // commands. The errors list holds validation messages: the save is still confirmed,
            // and only the exit status changes.
            if (!result.error.empty()) {
                std::fprintf(stderr, "level-edit: %s\n", result.error.c_str());
                return 1;
            }
            std::printf("level-edit: saved %s %d to %s%s\n", name == "save" ? "level" : "bonus level",
                        name == "save" ? editor->grid.level : editor->grid.bonusLevel, file.string().c_str(),
                        result.errors.empty() ? "" : " (with validation errors)");
            if (!result.errors.empty()) status = 1;
        }
        if (!refused.empty()) {
            // A refused edit stops the run, so a later save does not happen and edits since the
            // last save are dropped. Saves made earlier in the same run stay in the file.
            std::fprintf(stderr, "level-edit: %s: %s\n", name.c_str(), refused.c_str());
            return 1;
        }
    }
    return status;
}
