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

// The same for building an index (of the file's games, or the opening explorer's), which takes
// one event per look: Esc stops it, a request to end the program stops it and is passed on,
// other input is dropped, since the window cannot act on it before the index is complete.
bool KeepIndexBuilding(forms::Application& app);

}  // namespace ui
