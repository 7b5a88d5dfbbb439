// Change raised by assignment from code: before the setter returns, and only when the value
// changes. Windows rely on it (a scroll bar's Change loads a game).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"

namespace forms {
namespace {

TEST(ChangeRuleTest, CodeAssignmentRaisesChangeOnlyWhenTheValueChanges) {
    HeadlessBackend backend;
    Application app(backend);
    Form main("frmMain", "Main");
    TextBox txt("txtPGNMoves", true);
    HScrollBar hsc("hscPGNGame");
    main.Add(txt);
    main.Add(hsc);
    hsc.SetMin(1);
    hsc.SetMax(10);
    std::vector<std::string> seen;
    // The handler reads the new value: it runs inside the assignment.
    txt.Change = [&] { seen.push_back("txt=" + txt.Text()); };
    hsc.Change = [&] { seen.push_back("hsc=" + std::to_string(hsc.Value())); };

    txt.SetText("1. e4");
    seen.push_back("after txt");
    txt.SetText("1. e4");
    hsc.SetValue(5);
    seen.push_back("after hsc");
    hsc.SetValue(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"txt=1. e4", "after txt", "hsc=5", "after hsc"}));
}

}  // namespace
}  // namespace forms
