/*
 * Both functions poll the backend from inside a long task and turn what they find into go on or
 * stop; a Quit event is dispatched before the answer is given, so the application's own handling
 * of it still runs.
 */
#include "ui/batch_input.h"

#include "forms/application.h"
#include "forms/event.h"

namespace ui {

bool KeepBatchRunning(forms::Application& app) {
    // An application that is already quitting stops the batch before another event is taken.
    if (app.Quitting()) return false;
    for (;;) {
        const forms::Event e = app.GetBackend().NextEvent(0);
        switch (e.kind) {
            case forms::Event::Kind::None: return true;
            case forms::Event::Kind::Key:
                if (e.key == forms::kKeyEscape) return false;
                break;
            case forms::Event::Kind::Quit:
                app.Dispatch(e);
                return false;
            default: break;
        }
    }
}

bool KeepIndexBuilding(forms::Application& app) {
    const forms::Event e = app.GetBackend().NextEvent(0);
    if (e.kind == forms::Event::Kind::Key && e.key == forms::kKeyEscape) return false;
    if (e.kind == forms::Event::Kind::Quit) {
        app.Dispatch(e);
        return false;
    }
    return true;
}

}  // namespace ui
