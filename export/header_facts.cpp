/*
 * Walks a game's header lines once and returns six of the tag values as views, with the result
 * converted to its option. Text is copied into the spill only when a view would otherwise point
 * into the scratch buffer. Filling the same spill for another game can therefore spoil the facts
 * taken earlier, so test them first.
 */
#include "export/header_facts.h"

#include "pgn/game_split.h"
#include "pgn/tag_reader.h"

namespace exporting {

GameFacts HeaderFactsInPlace(const std::vector<std::string>& lines, HeaderSpill& spill) {
    GameFacts facts;
    const std::size_t n = lines.size();
    // Escape lines at the start go with what follows them; a game that opens with movetext
    // has no header.
    std::size_t first = 0;
    while (first < n && pgn::ClassifyLine(lines[first]) == pgn::LineKind::Escape) ++first;
    if (first < n && pgn::ClassifyLine(lines[first]) == pgn::LineKind::Other) return facts;
    std::string copied;
    for (std::size_t i = 0; i < n; ++i) {
        const pgn::LineKind kind = pgn::ClassifyLine(lines[i]);
        // The header ends at the first line of another kind; tag lines further down are not read.
        if (kind != pgn::LineKind::Tag && kind != pgn::LineKind::Escape) break;
        copied.clear();
        const std::optional<pgn::TagView> tag = pgn::ReadTagLineView(lines[i], copied);
        if (!tag) continue;
        const std::string_view name = tag->Name;
        std::string_view* field = nullptr;
        std::string* keep = nullptr;
        if (pgn::SameAsciiTagName(name, "White"))
            field = &facts.White, keep = &spill.White;
        else if (pgn::SameAsciiTagName(name, "Black"))
            field = &facts.Black, keep = &spill.Black;
        else if (pgn::SameAsciiTagName(name, "ECO"))
            field = &facts.ECO, keep = &spill.ECO;
        else if (pgn::SameAsciiTagName(name, "Date"))
            field = &facts.Date, keep = &spill.Date;
        else if (pgn::SameAsciiTagName(name, "WhiteElo"))
            field = &facts.WhiteELO, keep = &spill.WhiteELO;
        else if (pgn::SameAsciiTagName(name, "BlackElo"))
            field = &facts.BlackELO, keep = &spill.BlackELO;
        else if (pgn::SameAsciiTagName(name, "Result"))
            facts.Result = pgn::ResultOptionOf(tag->Value);
        // Null for Result, already stored above, and for tags no criterion here reads.
        if (!field) continue;
        // The address shows where the value lives. A view into `lines[i]` stays good, but one into
        // `copied` would be lost at the next clear().
        if (!copied.empty() && tag->Value.data() >= copied.data() &&
            tag->Value.data() <= copied.data() + copied.size()) {
            *keep = std::string(tag->Value);  // resolved escapes live in `copied`, reused next line
            *field = *keep;
        } else {
            *field = tag->Value;
        }
    }
    return facts;
}

}  // namespace exporting
