#pragma once
// The input a batch of the main window (Find Next, Publish All) looks at while it runs: Esc
// stops it, a request to end the program stops it and is passed on, and everything else is
// dropped, so no other command can start inside the batch.
namespace forms {
class Application;
}

namespace ui {

// Takes the input that arrived since the last call. False when the batch is to stop.
bool KeepBatchRunning(forms::Application& app);

}  // namespace ui
