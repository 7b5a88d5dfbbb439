#pragma once
// The commands of the main window under one name each, and the one rule that says whether a
// command can be given now: its menu item, its shortcut and any button for it all ask here.
#include <optional>

namespace core {

struct CommandStates;

enum class Command {
    NewGame,
    NewChess960Game,
    OpenFile,
    ReviseFile,
    GameList,
    Export,
    PublishGame,
    PublishAll,
    Exit,
    SetupMode,
    Colors,
    Analyze,
    Resume,
    AnnotateGame,
    TextPieces,
    FigurinePieces,
    FlipBoard,
    CopyFen,
    PasteFen,
    LegalMoves,
    SetPlyToDisplay,
    HideMoves,
    HideAnnotations,
    FindGame,
    FindNext,
    Readme,
    About,
    Diagnostics,
    OpeningExplorer,
};

struct CommandState {
    bool enabled = true;
    bool visible = true;                // its menu item is shown (its shortcut works either way)
    std::optional<bool> checked;        // set for a command whose item shows a mode's check mark
};

// The state of `command` under the mode-dependent states `states` (see core::CommandsFor).
CommandState StateOf(Command command, const CommandStates& states);

}  // namespace core
