// Every window's access letters are its own: no two controls of a form, no two items of one
// menu, and no control and a menu of the bar share a letter, so each Alt+letter reaches one
// thing only.
#include <map>
#include <string>
#include <vector>

#include "forms/painter.h"
#include "main_window_fixture.h"
#include "ui/colors_window.h"
#include "ui/export_window.h"
#include "ui/file_dialog.h"
#include "ui/multiple_window.h"
#include "ui/readme_window.h"

namespace ui::testing {
namespace {

// The letters used more than once among `owners` (name -> letter), as "x: a, b" texts.
std::vector<std::string> Repeated(const std::vector<std::pair<std::string, char32_t>>& owners) {
    std::map<char32_t, std::vector<std::string>> byLetter;
    for (const auto& [name, key] : owners)
        if (key != 0) byLetter[key].push_back(name);
    std::vector<std::string> out;
    for (const auto& [key, names] : byLetter) {
        if (names.size() < 2) continue;
        std::string line(1, static_cast<char>(key));
        line += ":";
        for (const std::string& n : names) line += " " + n;
        out.push_back(line);
    }
    return out;
}

void ExpectOwnLetters(const forms::Form& form) {
    SCOPED_TRACE(form.Name());
    std::vector<std::pair<std::string, char32_t>> controls;
    for (const forms::Control* c : form.TabOrder(true)) controls.emplace_back(c->Name(), c->AccessKey());
    // Alt+letter opens a menu of the bar before any control sees it.
    for (const forms::MenuItem* m : form.Menus())
        controls.emplace_back(m->Name(), forms::ParseAccessCaption(m->Label()).accessKey);
    EXPECT_EQ(Repeated(controls), std::vector<std::string>{});

    std::vector<const forms::MenuItem*> menus(form.Menus().begin(), form.Menus().end());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        std::vector<std::pair<std::string, char32_t>> items;
        for (const forms::MenuItem* item : menus[i]->Items()) {
            if (item->IsSeparator()) continue;
            items.emplace_back(item->Name(), forms::ParseAccessCaption(item->Label()).accessKey);
            menus.push_back(item);
        }
        EXPECT_EQ(Repeated(items), std::vector<std::string>{}) << menus[i]->Name();
    }
}

struct AccessLettersTest : MainWindowFixture {};

TEST_F(AccessLettersTest, EveryWindowHasItsOwnLetters) {
    Open();
    ExpectOwnLetters(window->Annotrix);
    ExportWindow& exportWindow = window->EnsureExportWindow();
    ExpectOwnLetters(exportWindow.Export);
    ExpectOwnLetters(window->EnsureMultipleWindow().Multiple);
    core::Session session(state);
    ColorsWindow colors(session, exportFiles);
    ExpectOwnLetters(colors.Colors);
    FileDialog dialog;
    ExpectOwnLetters(dialog.frmCmnDlg);
    ReadmeWindow readme;
    ExpectOwnLetters(readme.Annot);
}

}  // namespace
}  // namespace ui::testing
