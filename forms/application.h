#pragma once
// The event loop: presents the screen, waits for an event, hands it to the active form, and
// again. Modal forms run the same loop nested; DoEvents runs what is pending and returns.
#include <functional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

class Control;
class Form;
class MenuController;

class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application forms and boxes use; nullptr when none exists.
    static Application* Current();

    // Runs until Quit() or until no form is visible. Returns 0.
    int Run();
    // Runs the events pending now (without waiting), then shows the screen.
    void DoEvents();
    // Ends every loop: Run returns, modal forms' ShowModal return.
    void Quit();
    bool Quitting() const { return quitting_; }
    // Raised when the backend asks the program to end (hang-up, terminate); without a
    // handler the application quits.
    std::function<void()> QuitRequested;
    // The signal of the first such request, 0 when none came by a signal.
    int QuitSignal() const { return quitSignal_; }
    // Raised after every event has been handled: windows bring the state of their commands
    // (enabled, checked) up to date from their model there, in one place.
    std::function<void()> AfterEvent;

    // Work outside the toolkit that goes on while the user does nothing (reading a child
    // process): while PollIntervalMs is 0 or more, the event loops wait at most that long for
    // an event and call Poll after each wait, with or without an event.
    std::function<void()> Poll;
    int PollIntervalMs = -1;

    // Draws every visible form into the screen and presents it.
    void Render();
    const Screen& GetScreen() const { return screen_; }
    Backend& GetBackend() { return *backend_; }

    // The screen's mouse pointer: 0 default, 10 up arrow, 12 no-drop.
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int shape);
    void Bell() { backend_->Bell(); }

    // Title of message boxes shown without one.
    std::string Title;

    // Forms shown, bottom to top. The last is the active form.
    const std::vector<Form*>& ShownForms() const { return shown_; }
    Form* ActiveForm() const;

    // Hands one event to the toolkit as if it came from the backend (tests, e2e helpers).
    void Dispatch(const Event& e);

    // ---- used by forms ----
    void ShowForm(Form& f);
    void HideForm(Form& f);
    void RunModal(Form& f);
    void FormGone(Form& f);
    void ControlGone(const Control* c);
    MenuController& Menus() { return *menus_; }

private:
    void DispatchKey(const Event& e);
    void DispatchMouse(const Event& e);
    void DrawDesktop();
    void PlaceCursor();
    void ShowHandlerFailure(const char* what);
    // One wait of an event loop: the next event (or none, when polling), then the poll.
    void WaitAndDispatch();
    // True when c was destroyed after the first `since` entries of gone_ were noted.
    bool Gone(const Control* c, std::size_t since) const;

    Backend* backend_;
    Application* previous_ = nullptr;
    Screen screen_;
    std::vector<Form*> shown_;
    bool quitting_ = false;
    int quitSignal_ = 0;
    int mousePointer_ = 0;
    Control* mouseCapture_ = nullptr;
    MenuController* menus_;
    int dispatchDepth_ = 0;
    std::vector<const Control*> gone_;  // destroyed during the event being dispatched
};

}  // namespace forms
