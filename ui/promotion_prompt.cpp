// The promotion prompt over the toolkit's input and message boxes; the rules of the answer
// live with PromotePawn.
#include "ui/promotion_prompt.h"

#include <optional>
#include <string>
#include <string_view>

#include "forms/application.h"
#include "forms/message_box.h"
#include "position/move_execution.h"

namespace ui {
namespace {

bool Closing() {
    const forms::Application* app = forms::Application::Current();
    return app == nullptr || app->Quitting();
}

}  // namespace

bool PromotePawnByPrompt(position::PositionBuffers& buffers) {
    const position::AskAnswer ask = [](std::string_view prompt) -> std::optional<std::string> {
        // A closing program answers every box empty; asking again would never end.
        if (Closing()) return std::nullopt;
        std::string answer = forms::InputBox(prompt);
        if (answer.empty() && Closing()) return std::nullopt;
        return answer;
    };
    const position::ShowMessage tell = [](std::string_view message) {
        if (!Closing()) forms::MsgBox(message, forms::kMbOkOnly);
    };
    return position::PromotePawn(buffers, ask, tell);
}

}  // namespace ui
