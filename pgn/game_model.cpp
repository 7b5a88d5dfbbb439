#include "pgn/game_model.h"

#include <algorithm>

#include "pgn/comment_text.h"
#include "pgn/fen.h"
#include "pgn/game_split.h"
#include "pgn/game_text.h"
#include "pgn/pgn_writer.h"

namespace pgn {
namespace {

std::string TagLineText(std::string_view name, std::string_view value) {
    std::string out = "[";
    // A name read from a file may hold a lone CR; it must not split the tag line.
    for (char c : name) out += (c == '\r' || c == '\n') ? ' ' : c;
    out += " \"";
    out += EscapeTagValue(value);
    out += "\"]";
    return out;
}

}  // namespace

bool IsRosterTag(std::string_view name) {
    for (std::string_view roster : {"Event", "Site", "Date", "Round", "White", "Black", "Result"}) {
        if (SameTagName(name, roster)) return true;
    }
    return false;
}

GameModel GameModel::FromFileLines(const std::vector<std::string>& fileLines,
                                   const std::vector<PgnLineEnding>& endings) {
    // A byte-order mark belongs to the file, not to its first game: the revision keeps it
    // where it stands and an export never copies it into the middle of another file.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::vector<std::string> stripped;
    const bool bom = !fileLines.empty() && fileLines[0].starts_with(kBom);
    if (bom) {
        stripped = fileLines;
        stripped[0].erase(0, kBom.size());
    }
    const std::vector<std::string>& lines = bom ? stripped : fileLines;
    GameModel model;
    model.fromFile_ = true;
    const std::size_t n = lines.size();
    auto raw = [&](std::size_t i) {
        std::string out = lines[i];
        out += LineEndBytes(i < endings.size() ? endings[i] : kLineEndingNone);
        return out;
    };
    // A line inside a brace comment is movetext, whatever it holds.
    const std::vector<LineKind> kinds = ClassifyGameLines(lines);

    // The header is delimited as the loader delimits it: escape lines at the start go with
    // whatever follows them, and a game that opens with movetext has no header.
    std::size_t first = 0;
    while (first < n && kinds[first] == LineKind::Escape) ++first;
    std::size_t i = 0;
    if (first == n || kinds[first] != LineKind::Other) {
        for (; i < n && (kinds[i] == LineKind::Tag || kinds[i] == LineKind::Escape); ++i) {
            HeaderLine line;
            line.text = lines[i];
            line.lineEnd = std::string(LineEndBytes(i < endings.size() ? endings[i] : kLineEndingNone));
            if (kinds[i] == LineKind::Tag) line.tag = ReadTagLine(lines[i]);
            model.headerLines_.push_back(std::move(line));
        }
        for (; i < n && kinds[i] == LineKind::Blank; ++i) model.gap_ += raw(i);
    }
    // The movetext's lines as read are the moves box's lines with their own line ends, unless
    // blank lines stand among them (escape lines between header and moves): only then are
    // the bytes kept apart, so a long movetext is not held twice.
    const std::size_t movesFirst = i;
    bool blankAmongMoves = false;
    for (std::size_t k = movesFirst; k < n; ++k) {
        if (kinds[k] == LineKind::Blank) blankAmongMoves = true;
    }
    if (blankAmongMoves) {
        for (std::size_t k = movesFirst; k < n; ++k) model.movetextBytes_ += raw(k);
        model.movetextKept_ = true;
    } else {
        for (std::size_t k = movesFirst; k < n; ++k)
            model.movetextEnds_.push_back(k < endings.size() ? endings[k] : kLineEndingNone);
    }
    model.hadHeader_ = !model.headerLines_.empty();

    pgn::GameText text = SplitGameLines(lines);
    model.header_ = std::move(text.header);
    model.movetext_ = std::move(text.movetext);
    // Both hold the same lines, or the bytes are kept apart; a game whose moves the box does
    // not show (an escape line alone after the header) keeps its bytes too.
    if (!model.movetextKept_ &&
        static_cast<std::size_t>(std::count(model.movetext_.begin(), model.movetext_.end(), '\n')) !=
            model.movetextEnds_.size()) {
        for (std::size_t k = movesFirst; k < n; ++k) model.movetextBytes_ += raw(k);
        model.movetextKept_ = true;
        model.movetextEnds_.clear();
    }
    return model;
}

GameModel GameModel::FromText(std::string_view bytes) {
    std::vector<std::string> lines;
    std::vector<PgnLineEnding> endings;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        PgnLineEnding ending = c == '\n' ? kLineEndingLf : kLineEndingCr;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ending = kLineEndingCrLf;
            ++i;
        }
        endings.push_back(ending);
        start = i + 1;
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
        endings.push_back(kLineEndingNone);
    }
    return FromFileLines(lines, endings);
}

void GameModel::SetStart(const position::PositionRecord& start) {
    start_ = start;
    hasStart_ = true;
    MarkTreeStale();
}

void GameModel::MarkTreeStale() { treeStale_ = true; }

const GameTree& GameModel::Tree() const {
    // Without a start position there is no tree to read (a game written from text only).
    if (treeStale_ && hasStart_) tree_ = ReadGameTree(movetext_, start_);
    treeStale_ = false;
    return tree_;
}

void GameModel::ReadHeaderFields() {
    GameHeader header;
    for (const HeaderLine& line : headerLines_) ApplyTagLine(header, line.text);
    header_ = std::move(header);
}

const TagPair* GameModel::FindTag(std::string_view name) const {
    for (auto it = headerLines_.rbegin(); it != headerLines_.rend(); ++it) {
        if (it->tag && SameTagName(it->tag->Name, name)) return &*it->tag;
    }
    return nullptr;
}

bool GameModel::SetTag(std::string_view name, std::string_view value) {
    // The last line of the tag is the one whose value the boxes show.
    for (auto it = headerLines_.rbegin(); it != headerLines_.rend(); ++it) {
        if (!it->tag || !SameTagName(it->tag->Name, name)) continue;
        if (it->tag->Value == value) return false;
        it->tag->Value = std::string(value);
        it->text = TagLineText(it->tag->Name, value);
        it->edited = true;
        headerEdited_ = true;
        ReadHeaderFields();
        return true;
    }
    HeaderLine added;
    added.tag = TagPair{std::string(name), std::string(value)};
    added.text = TagLineText(name, value);
    added.edited = true;
    // After the last tag line of its roster; a roster tag before all others when the game
    // has none yet, any other tag after the last tag line of any kind.
    const bool roster = IsRosterTag(name);
    std::size_t at = roster ? 0 : headerLines_.size();
    bool found = false;
    for (std::size_t k = headerLines_.size(); k-- > 0 && !found;) {
        const HeaderLine& line = headerLines_[k];
        if (line.tag && (!roster || IsRosterTag(line.tag->Name))) {
            at = k + 1;
            found = true;
        }
    }
    headerLines_.insert(headerLines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    headerEdited_ = true;
    ReadHeaderFields();
    return true;
}

void GameModel::AppendTag(const TagPair& tag) {
    HeaderLine added;
    added.tag = tag;
    added.text = TagLineText(tag.Name, tag.Value);
    added.edited = true;
    // The fields follow from the lines in order, so the new last line is read alone.
    ApplyTagLine(header_, added.text);
    headerLines_.push_back(std::move(added));
    headerEdited_ = true;
}

void GameModel::TakeShownHeader(const GameHeader& shown) {
    struct Field {
        std::string_view name;
        const std::string GameHeader::*member;
    };
    static constexpr Field kFields[] = {
        {"Event", &GameHeader::Event},       {"Site", &GameHeader::Site},
        {"Date", &GameHeader::Date},         {"Round", &GameHeader::Round},
        {"White", &GameHeader::White},       {"Black", &GameHeader::Black},
        {"ECO", &GameHeader::ECO},           {"WhiteElo", &GameHeader::WhiteELO},
        {"BlackElo", &GameHeader::BlackELO},
    };
    for (const Field& field : kFields) {
        const std::string& value = shown.*field.member;
        if (value == header_.*field.member) continue;
        // A field the game has no tag for and the box leaves empty adds nothing.
        if (value.empty() && FindTag(field.name) == nullptr) continue;
        SetTag(field.name, value);
    }
    if (shown.Result != header_.Result) SetTag("Result", ResultText(shown.Result));
}

bool GameModel::SetMovetext(std::string text) {
    if (text == movetext_) return false;
    movetext_ = std::move(text);
    movesEdited_ = true;
    MarkTreeStale();
    return true;
}

std::optional<std::ptrdiff_t> GameModel::SetCommentAt(std::size_t bracePos, std::string_view text) {
    const std::optional<std::string_view> old = pgn::CommentAt(movetext_, bracePos);
    if (!old) return std::nullopt;
    std::string replacement(text);
    std::replace(replacement.begin(), replacement.end(), '}', ')');
    if (*old == replacement) return std::nullopt;
    const std::size_t length = old->size();
    movetext_.replace(bracePos, length, replacement);
    movesEdited_ = true;
    MarkTreeStale();
    return static_cast<std::ptrdiff_t>(replacement.size()) - static_cast<std::ptrdiff_t>(length);
}

std::optional<std::string> GameModel::CommentAt(std::size_t bracePos) const {
    const std::optional<std::string_view> comment = pgn::CommentAt(movetext_, bracePos);
    if (!comment) return std::nullopt;
    return std::string(*comment);
}

void GameModel::MarkUnedited() {
    headerEdited_ = false;
    movesEdited_ = false;
    for (HeaderLine& line : headerLines_) line.edited = false;
}

std::string GameModel::HeaderText(std::string_view lineEnd) const { return HeaderLinesText(lineEnd, false); }

std::string GameModel::HeaderLinesText(std::string_view lineEnd, bool asRead) const {
    // The half-move count follows the moves, but only once the user changed them; the moves
    // are counted only for a game that has a PlyCount line.
    const bool countPlies = movesEdited_ || !fromFile_;
    std::optional<std::string> plies;
    std::string out;
    for (const HeaderLine& line : headerLines_) {
        const bool plyCount = countPlies && line.tag && SameTagName(line.tag->Name, "PlyCount");
        if (plyCount && !plies) plies = std::to_string(CountHalfMoves(movetext_));
        if (plyCount && line.tag->Value != *plies) {
            out += TagLineText(line.tag->Name, *plies);
        } else {
            out += line.text;
        }
        // Only the file's last line has no line end; written as read, it stays without one.
        if (!line.lineEnd.empty()) {
            out += line.lineEnd;
        } else if (!asRead) {
            out += lineEnd;
        }
    }
    return out;
}

std::string GameModel::MovetextAsRead() const {
    if (movetextKept_) return movetextBytes_;
    // Every line of the moves box ends in CR LF; each gets the line end it had in the file.
    std::string out;
    out.reserve(movetext_.size());
    std::size_t start = 0;
    for (const PgnLineEnding ending : movetextEnds_) {
        const std::size_t end = movetext_.find("\r\n", start);
        if (end == std::string::npos) break;
        out.append(movetext_, start, end - start);
        out += LineEndBytes(ending);
        start = end + 2;
    }
    return out;
}

std::string GameModel::MovetextText(std::string_view lineEnd) const {
    if (fromFile_ && !movesEdited_) return MovetextAsRead();
    return WrapMovetext(movetext_, lineEnd);
}

std::string GameModel::GameText(std::string_view lineEnd) const {
    // Unedited, the game is its lines as read: no line end added, none changed.
    if (fromFile_ && !Edited()) return HeaderLinesText(lineEnd, true) + gap_ + MovetextAsRead();
    std::string out = HeaderText(lineEnd);
    // A header the user gave a game that had none needs the blank line that ends it.
    if (gap_.empty() && !headerLines_.empty() && !hadHeader_) {
        out += lineEnd;
    } else {
        out += gap_;
    }
    out += MovetextText(lineEnd);
    return out;
}

GameModel EnteredGame(const GameHeader& header, std::string movetext, bool analysisMode) {
    GameModel game;
    auto spelled = [&](std::string_view standard) -> std::string {
        for (const TagPair& tag : header.FileTags) {
            if (SameTagName(tag.Name, standard)) return tag.Name;
        }
        return std::string(standard);
    };
    auto had = [&](std::string_view name) {
        return std::any_of(header.FileTags.begin(), header.FileTags.end(),
                           [&](const TagPair& tag) { return SameTagName(tag.Name, name); });
    };
    auto add = [&](std::string_view name, std::string_view value) {
        game.AppendTag(TagPair{std::string(name), std::string(value)});
    };
    add("Event", header.Event);
    add("Site", header.Site);
    add("Date", header.Date);
    add("Round", header.Round);
    add("White", header.White);
    add("Black", header.Black);
    add("Result", ResultText(header.Result));
    if (!header.ECO.empty() || had("ECO")) add(spelled("ECO"), header.ECO);
    if (!header.WhiteELO.empty() || had("WhiteElo")) add(spelled("WhiteElo"), header.WhiteELO);
    if (!header.BlackELO.empty() || had("BlackElo")) add(spelled("BlackElo"), header.BlackELO);
    const bool ownSetUp = analysisMode || header.SetupGame;
    if (ownSetUp) {
        add(spelled("SetUp"), "1");
        add("FEN", header.StartFen);
        // A game begun here from a Chess960 start says so, so that readers castle it by the
        // Chess960 rules. A file's own game keeps the tags it has.
        if (header.FileTags.empty() && ReadStartFen(header.StartFen).position.Chess960)
            add("Variant", "Chess960");
    }
    static constexpr std::string_view kShown[] = {"Event", "Site",  "Date",     "Round",   "White",
                                                  "Black", "Result", "ECO",     "WhiteElo", "BlackElo"};
    for (const TagPair& tag : header.FileTags) {
        const bool shown = std::any_of(std::begin(kShown), std::end(kShown),
                                       [&](std::string_view name) { return SameTagName(tag.Name, name); });
        if (shown) continue;
        if (ownSetUp && (SameTagName(tag.Name, "SetUp") || SameTagName(tag.Name, "FEN"))) continue;
        game.AppendTag(tag);
    }
    game.SetMovetext(std::move(movetext));
    return game;
}

}  // namespace pgn
