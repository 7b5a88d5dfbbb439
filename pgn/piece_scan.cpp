#include "pgn/piece_scan.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace pgn {

namespace {

// Text held without a cut before it is given up on beyond this.
constexpr std::size_t kMostHeldText = 12 << 20;
constexpr std::size_t kHelperBuffer = 256 << 10;

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// Whether a stretch may be cut before text[b]: a tag line begins there, and the line before it
// is blank (two line ends in a row, a CR LF counting as one).
bool CutBefore(const unsigned char* text, std::size_t size, std::size_t b) {
    if (b < 3 || text[b] != '[') return false;
    const std::size_t lastEnd = text[b - 1] == '\n' && text[b - 2] == '\r' ? b - 2 : b - 1;
    if (!IsLineEnd(text[lastEnd]) || !IsLineEnd(text[lastEnd - 1])) return false;
    const char* line = reinterpret_cast<const char*>(text + b);
    return OpensTagLine(line, reinterpret_cast<const char*>(text + size));
}

// The first cut at or after `from`, or `size`.
std::size_t FirstCut(const unsigned char* text, std::size_t size, std::size_t from) {
    for (std::size_t at = from; at < size;) {
        const void* hit = std::memchr(text + at, '[', size - at);
        if (!hit) break;
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text);
        if (CutBefore(text, size, at)) return at;
        ++at;
    }
    return size;
}

// The last cut after `after`, or `size`.
std::size_t LastCut(const unsigned char* text, std::size_t size, std::size_t after) {
    for (std::size_t end = size; end > after + 1;) {
        const void* hit = ::memrchr(text + after + 1, '[', end - after - 1);
        if (!hit) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text);
        if (CutBefore(text, size, at)) return at;
        end = at;
    }
    return size;
}

// A stretch of text scanned into a splitter: its games as the splitter numbered them, their
// first bytes counted from the stretch's start.
struct StretchScan {
    bool ok = false;
    std::string error;
    PgnLineEnding firstLineEnd = kLineEndingNone;
    std::vector<SplitGame> games;
    bool endsAsAFileStarts = false;  // see EndsAsAFileStarts (true at the end of the text)
};

// Whether the scanner, ending a stretch at a cut, stood as at a file's start: between games, or
// after a header with no movetext yet. Between games, the last game's lines are fed again
// through a splitter that follows brace comments: the blank line before the cut must have
// ended it, not been a line of a comment. `beganBefore` is the number of a game begun in an
// earlier stretch (its first byte is not counted from this one).
bool EndsAsAFileStarts(const unsigned char* text, std::size_t size, const GameSplitter& splitter,
                       const std::vector<SplitGame>& games, std::int64_t beganBefore) {
    const SplitGame& current = splitter.Current();
    const SplitGame& completed = splitter.Completed();
    if (current.number > completed.number) {
        // Open: only a header and the blank line after it (no movetext, no comment).
        return current.number == splitter.GamesBegun() && !splitter.InMovetext() &&
               splitter.Wants() == GameSplitter::Interest::Every;
    }
    if (games.empty() || games.back().number != completed.number) return games.empty();
    if (games.back().number == beganBefore) return false;
    const std::int64_t first = games.back().firstByte - 1;
    if (first < 0 || first >= static_cast<std::int64_t>(size)) return false;
    GameSplitter again;
    std::size_t at = static_cast<std::size_t>(first);
    while (at < size) {
        std::size_t end = at;
        while (end < size && !IsLineEnd(text[end])) ++end;
        again.FeedLine(std::string_view(reinterpret_cast<const char*>(text + at), end - at),
                       static_cast<std::int64_t>(at) + 1);
        at = end + 1 < size && text[end] == '\r' && text[end + 1] == '\n' ? end + 2 : end + 1;
    }
    return again.GamesBegun() == 1 && again.Completed().number == 1 &&
           again.Current().number == 1 && again.Completed().lineCount == games.back().lineCount;
}

// Scans text[0, size) into `splitter`; at the end of the text the splitter is finished. With
// `readableAfter` bytes readable after the text, enough for a whole block, the scanner reads
// the text where it is; otherwise through buffers of `bufferSize` bytes.
StretchScan ScanStretch(const std::string& path, const unsigned char* text, std::size_t size,
                        std::size_t readableAfter, GameSplitter& splitter, std::size_t bufferSize,
                        ScanInstructions instructions, bool textEnd, std::int64_t beganBefore) {
    StretchScan out;
    platform::ByteFile view;
    view.ViewText(path, text, size, 0, readableAfter);
    IndexScanCalls calls;
    calls.gameDone = [&](const SplitGame& done, std::string&) {
        out.games.push_back(done);
        return true;
    };
    const IndexScanResult scan = ScanFileIntoGames(
        view, std::max<std::size_t>(std::min(bufferSize, size + 64), 64), splitter, calls, instructions);
    out.ok = scan.ok;
    out.error = scan.error;
    out.firstLineEnd = scan.firstLineEnd;
    // The end of the text completes the game still open.
    if (textEnd && splitter.Finish()) out.games.push_back(splitter.Completed());
    out.endsAsAFileStarts = textEnd || EndsAsAFileStarts(text, size, splitter, out.games, beganBefore);
    return out;
}

// What a helper thread makes of a piece: its stretch between its first and last cuts, scanned
// by a splitter of its own that starts between games, and the text the calling thread needs:
// before the first cut, and after the last one (after the first when the stretch between is
// not usable). The piece's own buffer is then free for the next one.
struct PreparedPiece {
    bool cut = false;       // the piece has a cut
    bool between = false;   // the stretch between its first and last cuts is scanned and usable
    std::vector<unsigned char> head, tail;
    std::int64_t tailAt = 0;  // where the tail begins, counted from the first cut
    GameSplitter splitter;    // as the stretch left it
    StretchScan scan;
};

class PieceScanner {
  public:
    PieceScanner(platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
                 const std::function<bool(const SplitGame&, std::string&)>& gameDone, ScanInstructions instructions)
        : file_(file), bufferSize_(bufferSize), splitter_(splitter), gameDone_(gameDone),
          instructions_(instructions) {}

    // On the thread that read or decoded the piece: its cuts and the stretch between them.
    std::shared_ptr<void> Prepare(const platform::TextPiece& text) const {
        const unsigned char* piece = text.data;
        const std::size_t size = text.size;
        auto prepared = std::make_shared<PreparedPiece>();
        PreparedPiece& p = *prepared;
        const std::size_t first = FirstCut(piece, size, 0);
        const std::size_t last = first < size ? LastCut(piece, size, first) : size;
        p.cut = first < size;
        if (last < size) {
            // Several helpers scan at once: each in the piece itself, or through a buffer that
            // stays in its cache.
            p.scan = ScanStretch(file_.Path(), piece + first, last - first, size - last + text.readableAfter,
                                 p.splitter, std::min(bufferSize_, kHelperBuffer), instructions_, false, -1);
            p.between = p.scan.ok && p.scan.endsAsAFileStarts;
            if (!p.scan.ok) return prepared;
        }
        p.head.assign(piece, piece + first);
        const std::size_t tail = p.between ? last : first;
        if (p.cut) p.tail.assign(piece + tail, piece + size);
        p.tailAt = static_cast<std::int64_t>(tail - first);
        return prepared;
    }

    // Takes the next piece of the text, in file order. False on a failure (in Result()).
    bool Take(const PreparedPiece& prepared) {
        if (result_.gaveUp) return true;  // decoding goes on for the file's layout
        if (!prepared.scan.error.empty()) {
            result_.scan.error = prepared.scan.error;
            return false;
        }
        if (!prepared.cut) return Hold(prepared.head);
        // The held text and the piece up to its first cut.
        held_.insert(held_.end(), prepared.head.begin(), prepared.head.end());
        bool kept = false;
        if (!Stretch(held_.data(), held_.size(), heldBase_, false, kept)) return false;
        if (!kept) {
            // The first cut is inside a comment: the text after it is needed again, and only
            // the helper held it. Rare: the file is indexed whole after the pass.
            if (prepared.between) return GiveUp();
            return Hold(prepared.tail);
        }
        const std::int64_t base = heldBase_ + static_cast<std::int64_t>(held_.size());
        held_.clear();
        heldBase_ = base;
        if (!prepared.between) return Hold(prepared.tail);
        // The stretch between the cuts, scanned from between games: a game the first cut left
        // open (a header with no moves) ends at its tag line, as it would have here.
        const SplitGame& open = splitter_.Current();
        if (open.number > splitter_.Completed().number && !Pass(open, 0)) return false;
        numberBase_ += splitter_.GamesBegun();
        openNumber_ = -1;  // the numbers start again with the stretch's own splitter
        for (const SplitGame& game : prepared.scan.games) {
            if (!Pass(game, base)) return false;
        }
        splitter_ = prepared.splitter;
        NoteOpenGame(base);
        NoteLineEnd(prepared.scan.firstLineEnd);
        heldBase_ = base + prepared.tailAt;
        return Hold(prepared.tail);
    }

    // The text after the last cut, up to the end of the text.
    bool Finish() {
        if (result_.gaveUp) return true;
        bool kept = false;
        return Stretch(held_.data(), held_.size(), heldBase_, true, kept);
    }

    PieceScanResult& Result() { return result_; }

  private:
    bool Hold(const std::vector<unsigned char>& text) {
        held_.insert(held_.end(), text.begin(), text.end());
        return held_.size() > kMostHeldText ? GiveUp() : true;
    }
    bool GiveUp() {
        result_.gaveUp = true;
        std::vector<unsigned char>().swap(held_);
        return true;
    }

    // Passes a game on with its number in the file and its first byte in the text.
    bool Pass(const SplitGame& game, std::int64_t base) {
        SplitGame out = game;
        out.firstByte += game.number == openNumber_ ? openBase_ : base;
        out.number += numberBase_;
        return gameDone_(out, result_.scan.error);
    }
    // A game left open by a cut (a header with no moves yet) began in the stretch at `base`.
    void NoteOpenGame(std::int64_t base) {
        const SplitGame& open = splitter_.Current();
        if (open.number > splitter_.Completed().number && open.number != openNumber_) {
            openNumber_ = open.number;
            openBase_ = base;
        }
    }
    void NoteLineEnd(PgnLineEnding ending) {
        if (result_.scan.firstLineEnd == kLineEndingNone) result_.scan.firstLineEnd = ending;
    }

    // Scans text[0, size), at `base` in the file's text, with the file's splitter. Unless it
    // ends the text, its games are passed on (and `kept` set) only when the cut at its end
    // leaves the scanner as at a file's start; otherwise the splitter is as it was before.
    bool Stretch(const unsigned char* text, std::size_t size, std::int64_t base, bool textEnd,
                 bool& kept) {
        const GameSplitter before = splitter_;
        const StretchScan scan = ScanStretch(file_.Path(), text, size, 0, splitter_, bufferSize_,
                                             instructions_, textEnd, openNumber_);
        if (!scan.ok) {
            result_.scan.error = scan.error;
            return false;
        }
        kept = scan.endsAsAFileStarts;
        if (!kept) {
            splitter_ = before;
            return true;
        }
        NoteLineEnd(scan.firstLineEnd);
        for (const SplitGame& game : scan.games) {
            if (!Pass(game, base)) return false;
        }
        NoteOpenGame(base);
        return true;
    }

    platform::ByteFile& file_;
    std::size_t bufferSize_;
    GameSplitter& splitter_;
    const std::function<bool(const SplitGame&, std::string&)>& gameDone_;
    ScanInstructions instructions_;
    PieceScanResult result_;
    std::vector<unsigned char> held_;  // text after the last cut kept
    std::int64_t heldBase_ = 0;        // where it begins in the file's text
    std::int64_t numberBase_ = 0;      // games before those the splitter numbers
    std::int64_t openNumber_ = -1;     // a game a cut left open, and the base of its stretch
    std::int64_t openBase_ = 0;
};

}  // namespace

PieceScanResult ScanTextPiecesIntoGames(
    platform::ByteFile& file, std::size_t bufferSize, std::size_t pieceSize, GameSplitter& splitter,
    const std::function<bool(const SplitGame&, std::string& error)>& gameDone,
    const std::function<bool(std::int64_t done, std::int64_t total)>& progress, ScanInstructions instructions) {
    // The games are counted from the splitter on: it must start between games, unnumbered.
    PieceScanner scanner(file, bufferSize, splitter, gameDone, instructions);
    bool failed = false, stopped = false;
    platform::TextPieceCalls calls;
    calls.work = [&](const platform::TextPiece& piece) { return scanner.Prepare(piece); };
    calls.consume = [&](const platform::TextPiece& piece) {
        if (!scanner.Take(*static_cast<const PreparedPiece*>(piece.prepared.get()))) {
            failed = true;
            return false;
        }
        // Given up on, a plain file is read no further (it is read again from its start); a
        // compressed one is decoded to its end, which teaches its layout.
        if (scanner.Result().gaveUp && !file.IsCompressed()) return false;
        if (progress && !progress(piece.fileDone, piece.fileSize)) {
            stopped = true;
            return false;
        }
        return true;
    };
    const platform::TextPassEnd end = file.ReadWholeTextInPieces(calls, pieceSize);
    PieceScanResult& result = scanner.Result();
    if (failed) return result;
    if (end == platform::TextPassEnd::Failed) {
        result.scan.error = file.LastError();
        return result;
    }
    if (stopped) {
        // The games passed on stay: those before the last cut kept, whether or not the pass
        // had given up on the text after it.
        result.gaveUp = false;
        result.scan.ok = true;
        result.scan.stopped = true;
        return result;
    }
    result.scan.ok = result.gaveUp || scanner.Finish();
    return result;
}

}  // namespace pgn
