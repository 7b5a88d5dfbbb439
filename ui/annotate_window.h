#pragma once
// Edit > Annotate Game with Engine: a dialog with the time or node count per move, the sides to
// annotate and the losses that make the marks; "Annotate" runs the engine over the game with
// a progress line, and Esc (Cancel) stops it. What was annotated, all or up to the stop or a
// failure of the engine, is handed back for the main window to put into the shown game.
#include <optional>
#include <string>

#include "core/session.h"
#include "engine/annotation_choices.h"
#include "engine/uci_client.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/text_box.h"
#include "position/position_record.h"

namespace ui {

inline constexpr const char* kAnnotateCaption = "Annotate Game with Engine";

class AnnotateWindow {
  public:
    explicit AnnotateWindow(core::Session& session);
    AnnotateWindow(const AnnotateWindow&) = delete;
    AnnotateWindow& operator=(const AnnotateWindow&) = delete;

    // Shows the dialog for `movetext` played from `start`; the annotated movetext, or nothing
    // when the dialog was left without annotating.
    std::optional<std::string> ShowAnnotate(const std::string& movetext,
                                            const position::PositionRecord& start);

    // The engine's deadlines; tests shorten them.
    engine::UciTimeouts Timeouts;

    forms::Form Annotate;
    forms::OptionButton optSeconds, optNodes;
    forms::TextBox txtSeconds, txtNodes;
    forms::Label lblSides;
    forms::CheckBox chkWhite, chkBlack;
    forms::Label lblMarks, lblInaccuracy, lblMistake, lblBlunder;
    forms::TextBox txtInaccuracy, txtMistake, txtBlunder;
    forms::Label lblProgress;
    forms::CommandButton cmdAnnotate, cmdCancel;

  private:
    void OnAnnotate();
    void OnCancel();
    void SetRunning(bool running);
    // Runs the engine over the game; the result (complete or not) goes into result_.
    void Run(const engine::AnnotationRequest& request);

    core::Session& session_;
    std::string movetext_;
    position::PositionRecord start_{};
    std::optional<std::string> result_;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace ui
