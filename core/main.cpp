// Annotrix: starts the terminal, shows the main form and runs the event loop until Exit.
#include <cstdio>
#include <exception>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/terminal_backend.h"

int main() {
    try {
        // Declared before the application that is built on it, so it is destroyed after it.
        forms::TerminalBackend backend;
        forms::Application app(backend);
        app.Title = "Annotrix";

        forms::Form frmMain("frmMain", "Annotrix");
        forms::MenuItem mnuFile("mnuFile", "&File");
        forms::MenuItem mnuFExit("mnuFExit", "E&xit\tCtrl+X");
        mnuFile.Add(mnuFExit);
        frmMain.AddMenu(mnuFile);
        // The handler holds a reference to app, which is declared earlier and so outlives this
        // menu item.
        mnuFExit.Click = [&app] { app.Quit(); };

        frmMain.Show();
        const int status = app.Run();
        frmMain.Unload();
        return status;
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the form, application and backend when this prints.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
