// Help, Readme.Txt: the readme beside the program, shown in its own window.
#include "ui/main_window.h"
#include "ui/readme_window.h"

namespace ui {

void MainWindow::OnReadme() {
    ReadmeWindow window;
    window.ShowReadme(state_.ReadmePath);
}

}  // namespace ui
