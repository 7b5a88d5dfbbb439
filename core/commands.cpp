#include "core/commands.h"

#include "core/session.h"

namespace core {

CommandState StateOf(Command command, const CommandStates& states) {
    // The items that belong to browsing a file are shown only then; their shortcuts work
    // whenever they are enabled.
    const auto browsingItem = [&](bool enabled) {
        return CommandState{enabled, states.pgnItemsVisible, std::nullopt};
    };
    switch (command) {
        case Command::ReviseFile: return browsingItem(states.revise);
        case Command::GameList: return browsingItem(states.publishAll);
        case Command::PublishAll: return browsingItem(states.publishAll);
        case Command::Analyze: return browsingItem(states.analyze);
        case Command::AnnotateGame: return browsingItem(states.annotate);
        case Command::Resume: return browsingItem(states.resume);
        case Command::FindGame: return browsingItem(states.findGame);
        case Command::FindNext: return browsingItem(states.findNext);
        case Command::SetPlyToDisplay: return CommandState{states.setPlyToDisplay, true, std::nullopt};
        case Command::OpeningExplorer: return CommandState{states.openingExplorer, true, std::nullopt};
        case Command::SetupMode: return CommandState{true, true, states.setupChecked};
        case Command::FlipBoard: return CommandState{true, true, states.boardFlipped};
        // The shown position is copied; in setup the position is pasted instead.
        case Command::CopyFen: return CommandState{!states.setupChecked, true, std::nullopt};
        case Command::PasteFen: return CommandState{states.setupChecked, true, std::nullopt};
        default: return CommandState{};
    }
}

}  // namespace core
