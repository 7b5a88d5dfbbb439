// The multiple export of the Export window: every game of the open PGN file that meets the
// selection criteria appended to the export file, with the count in lblExportCtr and a Cancel
// that works while it runs. Also where the Export and Selection Criteria windows are made.
#include <memory>

#include "export/multiple_export.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "ui/batch_input.h"
#include "ui/export_window.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"
#include "ui/multiple_window.h"

namespace ui {

ExportWindow& MainWindow::EnsureExportWindow() {
    if (!exportWindow_) {
        exportWindow_ = std::make_unique<ExportWindow>(session_, exportFiles_);
        exportWindow_->MultipleExport = [this](ExportWindow& w) { RunMultipleExport(w); };
        exportWindow_->ShowCriteria = [this](ExportWindow&) { EnsureMultipleWindow().ShowModal(); };
    }
    return *exportWindow_;
}

MultipleWindow& MainWindow::EnsureMultipleWindow() {
    if (!multipleWindow_) multipleWindow_ = std::make_shared<MultipleWindow>(EnsureExportWindow());
    return *multipleWindow_;
}

void MainWindow::ShowGameAfterBatch(std::int64_t n) {
    if (n < 1 || n > state_.PgnGameCount) return;
    // The scroll bar is put on the game without its Change, then the game is loaded once,
    // also when the bar stood there already.
    MoveGameBar(n);
    OnGameChange();
}

void MainWindow::MoveGameBar(std::int64_t n) {
    FlagGuard setting(PgnView.SettingGameRange);
    Viewer.hscPGNGame.SetValue(static_cast<int>(n));
}

exporting::BatchProgressFn MainWindow::GameBarProgress() {
    forms::Application* app = forms::Application::Current();
    if (!app) return {};
    return [this, app](const exporting::BatchProgress& p) {
        MoveGameBar(p.gameNumber);
        app->Render();
        return KeepBatchRunning(*app);
    };
}

void MainWindow::RunMultipleExport(ExportWindow& w) {
    // Only a Cancel pressed while the export runs stops it.
    w.ExportCancelRequested = false;
    session_.ReadCriteria(EnsureMultipleWindow().DialogState(), Criteria);

    forms::Application* app = forms::Application::Current();
    exporting::MultipleExportOptions options;
    options.lineEnding = core::OutputLineEnding(state_);
    options.analysisMode = state_.AnalysisMode;
    options.progressInterval = BatchProgressInterval;
    options.progress = [this, &w, app](const exporting::BatchProgress& p) {
        w.lblExportCtr.SetCaption(exporting::ExportCounterText(p.exported));
        // The game scroll bar follows the run without loading each game into the window.
        MoveGameBar(p.gameNumber);
        if (!app) return !w.ExportCancelRequested;
        // Cancel (the button or Esc) is the only control left enabled.
        app->DoEvents();
        return !w.ExportCancelRequested && !app->Quitting();
    };

    // The bar follows the run; afterwards it goes back to the game shown, which the export
    // never loads into the window and so leaves as it was.
    const int barBefore = Viewer.hscPGNGame.Value();
    w.lblExportCtr.SetCaption(exporting::ExportCounterText(0));
    w.SetBatchRunning(true);
    if (app) app->Render();
    const exporting::MultipleExportResult r = exporting::ExportMultiple(
        w.cmbExpFile.Text(), Criteria, state_.PgnFile,
        state_.GameIndexFile, options);
    w.SetBatchRunning(false);
    w.ExportCancelRequested = false;
    MoveGameBar(barBefore);

    if (!r.opened) {
        // Nothing was exported and no game loaded; the recent list stays as it was.
        w.lblExportCtr.SetCaption("");
        forms::MsgBox(r.message, forms::kMbOkOnly);
        return;
    }
    w.lblExportCtr.SetCaption(exporting::ExportCounterText(r.exported));
    if (!r.ok) forms::MsgBox(r.message, forms::kMbOkOnly, w.Export.Caption());
    if (!r.scoreErrorSummary.empty()) forms::MsgBox(r.scoreErrorSummary, forms::kMbOkOnly);
    // A finished or cancelled export leaves whole games in the file: remember the file.
    if (r.ok || r.cancelled) w.RememberExportFile();
}

}  // namespace ui
