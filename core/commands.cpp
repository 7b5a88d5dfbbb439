#include "core/commands.h"

#include "core/session.h"

namespace core {

CommandState StateOf(Command command, const CommandStates& states) {
    CommandState s;
    switch (command) {
        case Command::ReviseFile:
            s.enabled = states.revise;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::PublishAll:
            s.enabled = states.publishAll;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::Analyze:
            s.enabled = states.analyze;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::AnnotateGame:
            s.enabled = states.annotate;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::Resume:
            s.enabled = states.resume;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::FindGame:
            s.enabled = states.findGame;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::FindNext:
            s.enabled = states.findNext;
            s.visible = states.pgnItemsVisible;
            break;
        case Command::SetPlyToDisplay:
            s.enabled = states.setPlyToDisplay;
            break;
        case Command::SetupMode:
            s.checked = states.setupChecked;
            break;
        default:
            break;
    }
    return s;
}

}  // namespace core
