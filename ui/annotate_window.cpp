/*
 * Runs a modal dialog that has a chess engine annotate one game and hands back the resulting
 * movetext. ShowAnnotate stores the game and stays in ShowModal while the button handlers do the
 * work: OnAnnotate checks the choices and calls Run, which feeds the annotator's positions to the
 * engine one by one and fills result_. Run handles window events itself between polls of the
 * engine, and running_ and stopRequested_ are how a press of Stop during that loop reaches it.
 */
#include "ui/annotate_window.h"

#include "engine/annotation_choices.h"
#include "engine/engine_settings.h"
#include "engine/game_annotator.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "ui/place_control.h"

namespace ui {
namespace {

// Longest wait for engine output in one turn of the search loop, and so roughly how long a key
// press can go unhandled.
constexpr int kWaitMs = 20;

}  // namespace

AnnotateWindow::AnnotateWindow(core::Session& session)
    : Annotate("Annotate", kAnnotateCaption),
      optSeconds("optSeconds", "&Seconds per move:"),
      optNodes("optNodes", "&Nodes per move:"),
      txtSeconds("txtSeconds"),
      txtNodes("txtNodes"),
      lblSides("lblSides", "Annotate:"),
      chkWhite("chkWhite", "&White"),
      chkBlack("chkBlack", "&Black"),
      lblMarks("lblMarks", "Mark a loss of (pawns):"),
      lblInaccuracy("lblInaccuracy", "?!"),
      lblMistake("lblMistake", "?"),
      lblBlunder("lblBlunder", "??"),
      txtInaccuracy("txtInaccuracy"),
      txtMistake("txtMistake"),
      txtBlunder("txtBlunder"),
      lblProgress("lblProgress"),
      cmdAnnotate("cmdAnnotate", "&Annotate"),
      cmdCancel("cmdCancel", "&Cancel"),
      session_(session) {
    Annotate.SetGeometry(6, 14, 12, 52);
    int tab = 0;
    Place(Annotate, optSeconds, 1, 2, 1, 22, tab);
    Place(Annotate, txtSeconds, 1, 25, 1, 10, tab);
    Place(Annotate, optNodes, 2, 2, 1, 22, tab);
    Place(Annotate, txtNodes, 2, 25, 1, 10, tab);
    Place(Annotate, lblSides, 4, 2, 1, 10, tab);
    Place(Annotate, chkWhite, 4, 13, 1, 10, tab);
    Place(Annotate, chkBlack, 4, 25, 1, 10, tab);
    Place(Annotate, lblMarks, 5, 2, 1, 24, tab);
    Place(Annotate, lblInaccuracy, 6, 4, 1, 3, tab);
    Place(Annotate, txtInaccuracy, 6, 7, 1, 6, tab);
    Place(Annotate, lblMistake, 6, 16, 1, 2, tab);
    Place(Annotate, txtMistake, 6, 18, 1, 6, tab);
    Place(Annotate, lblBlunder, 6, 27, 1, 3, tab);
    Place(Annotate, txtBlunder, 6, 30, 1, 6, tab);
    Place(Annotate, lblProgress, 8, 2, 1, 46, tab);
    Place(Annotate, cmdAnnotate, 9, 8, 1, 14, tab);
    Place(Annotate, cmdCancel, 9, 28, 1, 14, tab);
    lblProgress.SetUseMnemonic(false);
    for (forms::Label* l : {&lblInaccuracy, &lblMistake, &lblBlunder}) l->SetUseMnemonic(false);

    // Filled in here and not in ShowAnnotate, so what the user typed is still there the next time
    // the same window object is shown.
    const engine::AnnotationChoices defaults;
    optSeconds.SetValue(true);
    txtSeconds.SetText(defaults.seconds);
    txtNodes.SetText(defaults.nodes);
    chkWhite.SetValue(1);
    chkBlack.SetValue(1);
    txtInaccuracy.SetText(defaults.inaccuracy);
    txtMistake.SetText(defaults.mistake);
    txtBlunder.SetText(defaults.blunder);

    cmdAnnotate.SetDefault(true);
    cmdCancel.SetCancel(true);  // Esc: leave the dialog, or stop a running annotation
    cmdAnnotate.Click = [this] { OnAnnotate(); };
    cmdCancel.Click = [this] { OnCancel(); };
}

std::optional<std::string> AnnotateWindow::ShowAnnotate(const std::string& movetext,
                                                        const position::PositionRecord& start) {
    movetext_ = movetext;
    start_ = start;
    // Drops the result of an earlier showing; leaving by Cancel before a run then returns nothing
    // instead of old movetext.
    result_.reset();
    lblProgress.SetCaption("");
    SetRunning(false);
    optSeconds.SetFocus();
    Annotate.ShowModal();
    return result_;
}

void AnnotateWindow::SetRunning(bool running) {
    running_ = running;
    // While the engine runs only Cancel (and Esc) is left.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &optSeconds, &optNodes, &txtSeconds, &txtNodes, &chkWhite, &chkBlack, &txtInaccuracy,
             &txtMistake, &txtBlunder, &cmdAnnotate}) {
        c->SetEnabled(!running);
    }
    cmdCancel.SetCaption(running ? "&Stop" : "&Cancel");
}

// During a run this only raises the flag. Run sees it, ends its loop and keeps what is done, and
// OnAnnotate hides the window afterwards.
void AnnotateWindow::OnCancel() {
    if (running_) {
        stopRequested_ = true;
        return;
    }
    Annotate.Hide();
}

void AnnotateWindow::OnAnnotate() {
    engine::AnnotationChoices choices;
    choices.byNodes = optNodes.Value();
    choices.seconds = txtSeconds.Text();
    choices.nodes = txtNodes.Text();
    choices.white = chkWhite.Value() != 0;
    choices.black = chkBlack.Value() != 0;
    choices.inaccuracy = txtInaccuracy.Text();
    choices.mistake = txtMistake.Text();
    choices.blunder = txtBlunder.Text();
    const platform::Result<engine::AnnotationRequest> request =
        engine::ReadAnnotationChoices(choices);
    // A refused choice leaves the dialog open with its fields unchanged, so the user can correct
    // it.
    if (!request) {
        forms::MsgBox(request.message, forms::kMbOkOnly, kAnnotateCaption);
        return;
    }
    Run(request.value);
    // Reached however Run ended, so the dialog also closes when the engine could not be started;
    // result_ is then still empty.
    Annotate.Hide();
}

void AnnotateWindow::Run(const engine::AnnotationRequest& request) {
    const core::AppState& state = session_.State();
    const platform::Result<engine::EngineSettings> read = engine::ReadEngineSettings(
        state.EngineSetting, state.EngineThreadsSetting, state.EngineHashSetting);
    if (!read) {
        forms::MsgBox(read.message, forms::kMbOkOnly, kAnnotateCaption);
        return;
    }
    const engine::EngineSettings& settings = read.value;
    engine::UciClient client(Timeouts);
    if (const platform::Status started =
            client.Start(settings.command, settings.threads, settings.hashMb);
        !started) {
        forms::MsgBox("No chess engine could be started (" + started.message +
                          "). Install the Debian package stockfish, or name a UCI engine with "
                          "ENGINE= in do-zeza.ini.",
                      forms::kMbOkOnly, kAnnotateCaption);
        return;
    }
    // A positive node count takes precedence: 50000 nodes gives "nodes 50000", while 0 nodes and
    // 1500 ms gives "movetime 1500".
    const std::string limit = request.limit.nodes > 0
                                  ? "nodes " + std::to_string(request.limit.nodes)
                                  : "movetime " + std::to_string(request.limit.movetimeMs);
    engine::GameAnnotator annotator(movetext_, start_, request.settings);
    forms::Application* app = forms::Application::Current();
    // Clears a stop left from an earlier run, which would otherwise end this one at its first
    // position.
    stopRequested_ = false;
    // Must come before the loop: it disables the Annotate button, so the events handled there
    // cannot start a second run inside this one, and it makes Cancel act as Stop.
    SetRunning(true);
    std::string failure;
    auto progress = [&] {
        // Done() counts finished positions, so with 0 of 40 done the caption reads "Position 1 of
        // 40". Render draws it at once, before the search begins.
        lblProgress.SetCaption("Position " + std::to_string(annotator.Done() + 1) + " of " +
                               std::to_string(annotator.Total()) + "   (Esc stops)");
        if (app) app->Render();
    };
    // Each position taken from Next is answered by one Supply before the next is asked for, unless
    // the loop is left early.
    while (std::optional<engine::EnginePosition> next = annotator.Next()) {
        progress();
        client.Search(next->fen, next->moves, limit, next->chess960);
        // Ends on a finished search, a stop or an engine failure. Without an application object no
        // events are handled, so a stop cannot arrive and only the other two end it.
        while (!client.SearchFinished() && !stopRequested_ && failure.empty()) {
            client.Poll();
            failure = client.TakeFailure();
            if (app) {
                app->DoEvents();
                // A program that is quitting counts as a stop, so that this loop does not hold it
                // up until the game is done.
                if (app->Quitting()) stopRequested_ = true;
            }
            client.WaitForOutput(kWaitMs);
        }
        // Tested before the report is read: the score of an interrupted search is not passed to
        // the annotator.
        if (stopRequested_ || !failure.empty()) break;
        // The score may be absent even after a finished search, and Supply below dereferences it.
        if (!client.Report().score) {
            failure = "The engine gave no score.";
            break;
        }
        annotator.Supply({*client.Report().score, client.Report().pv});
    }
    client.Quit();
    SetRunning(false);
    lblProgress.SetCaption("");
    // Set after a stop or a failure too, so the caller gets the partly annotated game. Only the
    // early returns above, before the engine is running, leave it empty.
    result_ = annotator.Result();
    if (!failure.empty()) {
        forms::MsgBox(failure + " The moves annotated so far are kept.", forms::kMbOkOnly,
                      kAnnotateCaption);
    }
}

}  // namespace ui
