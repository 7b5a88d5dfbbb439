// Handlers of the main window whose commands are built later. Each is bound to its menu
// item, button, scroll bar or label already, so every command reaches its handler; none of
// them changes anything yet.
#include "ui/main_window.h"

namespace ui {

// File menu.
void MainWindow::OnFileOpen() {}
void MainWindow::OnPublishGame() {}
void MainWindow::OnPublishAll() {}

// Edit menu.
void MainWindow::OnSetupMode() {}
void MainWindow::OnAnalyze() {}
void MainWindow::OnResume() {}

// View menu.
void MainWindow::OnSetPlyToDisplay() {}

// Move entry on the board.
void MainWindow::OnSquareMouseDown(int, int, int, int, int) {}

// Setup frame.
void MainWindow::OnClearBoard() {}
void MainWindow::OnResumeFromSetup() {}
void MainWindow::OnPieceMouseDown(int, int, int, int, int) {}
void MainWindow::OnClearSquareMouseDown(int, int, int, int) {}

}  // namespace ui
