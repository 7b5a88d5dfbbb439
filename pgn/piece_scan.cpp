#include "pgn/piece_scan.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace pgn {

namespace {

// Text held without a cut before it is given up on beyond this.
constexpr std::size_t kMostHeldText = 12 << 20;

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

class PieceScanner {
  public:
    PieceScanner(platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
                 const std::function<bool(const SplitGame&, std::string&)>& gameDone, bool widest)
        : file_(file), bufferSize_(bufferSize), splitter_(splitter), gameDone_(gameDone),
          widest_(widest) {}

    // Takes the next piece of the text. False on a failure (in Result()) or when given up.
    bool Take(const unsigned char* piece, std::size_t size) {
        if (result_.gaveUp) return true;  // decoding goes on for the file's layout
        const std::size_t first = FirstCut(piece, size, 0);
        if (first == size) return Hold(piece, size);
        // The held text and the piece up to its first cut.
        held_.insert(held_.end(), piece, piece + first);
        bool kept = false;
        if (!Stretch(held_.data(), held_.size(), heldBase_, false, kept)) return false;
        if (!kept) return Hold(piece + first, size - first);
        const std::int64_t base = heldBase_ + static_cast<std::int64_t>(held_.size());
        held_.clear();
        heldBase_ = base;
        // The piece's stretch between its first and last cuts, read where it was decoded.
        std::size_t from = first;
        const std::size_t last = LastCut(piece, size, first);
        if (last < size) {
            if (!Stretch(piece + first, last - first, base, false, kept)) return false;
            if (kept) {
                from = last;
                heldBase_ = base + static_cast<std::int64_t>(last - first);
            }
        }
        return Hold(piece + from, size - from);
    }

    // The text after the last cut, up to the end of the text.
    bool Finish() {
        if (result_.gaveUp) return true;
        bool kept = false;
        return Stretch(held_.data(), held_.size(), heldBase_, true, kept);
    }

    PieceScanResult& Result() { return result_; }

  private:
    bool Hold(const unsigned char* text, std::size_t size) {
        held_.insert(held_.end(), text, text + size);
        if (held_.size() > kMostHeldText) {
            result_.gaveUp = true;
            std::vector<unsigned char>().swap(held_);
        }
        return true;
    }

    // Scans text[0, size), at `base` in the file's text, into the splitter. Unless it ends the
    // text, the games are passed on (and `kept` set) only when the cut at its end leaves the
    // scanner as at a file's start; otherwise the splitter is as it was before.
    bool Stretch(const unsigned char* text, std::size_t size, std::int64_t base, bool textEnd,
                 bool& kept) {
        const GameSplitter before = splitter_;
        games_.clear();
        platform::ByteFile view;
        view.ViewText(file_.Path(), text, size);
        IndexScanCalls calls;
        calls.gameDone = [&](const SplitGame& done, std::string&) {
            SplitGame game = done;
            game.firstByte += done.number == openNumber_ ? openBase_ : base;
            games_.push_back(game);
            return true;
        };
        const IndexScanResult scan = ScanFileIntoGames(
            view, std::max<std::size_t>(std::min(bufferSize_, size + 64), 64), splitter_, calls,
            widest_);
        if (!scan.ok) {
            result_.scan.error = scan.error;
            return false;
        }
        // The end of the text completes the game still open, at its own place in the text.
        if (textEnd && splitter_.Finish()) {
            std::string unused;
            calls.gameDone(splitter_.Completed(), unused);
        }
        kept = textEnd || EndsAsAFileStarts(text, size, base);
        if (!kept) {
            splitter_ = before;
            return true;
        }
        if (result_.scan.firstLineEnd == kLineEndingNone) result_.scan.firstLineEnd = scan.firstLineEnd;
        // A game left open by the cut (a header with no moves yet) began in this stretch.
        const SplitGame& open = splitter_.Current();
        if (open.number > splitter_.Completed().number && open.number != openNumber_) {
            openNumber_ = open.number;
            openBase_ = base;
        }
        for (const SplitGame& game : games_) {
            if (!gameDone_(game, result_.scan.error)) return false;
        }
        return true;
    }

    // Whether the scanner, ending the stretch at a cut, stood as at a file's start: between
    // games, or after a header with no movetext yet. Between games, the last game's lines are
    // fed again through a splitter that follows brace comments: the blank line before the cut
    // must have ended it, not been a line of a comment.
    bool EndsAsAFileStarts(const unsigned char* text, std::size_t size, std::int64_t base) const {
        const SplitGame& current = splitter_.Current();
        const SplitGame& completed = splitter_.Completed();
        if (current.number > completed.number) {
            // Open: only a header and the blank line after it (no movetext, no comment).
            return current.number == splitter_.GamesBegun() && !splitter_.InMovetext() &&
                   splitter_.Wants() == GameSplitter::Interest::Every;
        }
        if (games_.empty() || games_.back().number != completed.number) return games_.empty();
        const std::int64_t first = games_.back().firstByte - 1 - base;
        if (first < 0 || first >= static_cast<std::int64_t>(size)) return false;
        GameSplitter again;
        std::size_t at = static_cast<std::size_t>(first);
        while (at < size) {
            std::size_t end = at;
            while (end < size && !IsLineEnd(text[end])) ++end;
            again.FeedLine(std::string_view(reinterpret_cast<const char*>(text + at), end - at),
                           static_cast<std::int64_t>(at) + 1);
            at = end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n'
                     ? end + 2
                     : end + 1;
        }
        return again.GamesBegun() == 1 && again.Completed().number == 1 &&
               again.Current().number == 1 &&
               again.Completed().lineCount == games_.back().lineCount;
    }

    platform::ByteFile& file_;
    std::size_t bufferSize_;
    GameSplitter& splitter_;
    const std::function<bool(const SplitGame&, std::string&)>& gameDone_;
    bool widest_;
    PieceScanResult result_;
    std::vector<unsigned char> held_;  // text after the last cut kept
    std::int64_t heldBase_ = 0;        // where it begins in the file's text
    std::vector<SplitGame> games_;     // the games of the stretch being scanned
    std::int64_t openNumber_ = -1;     // a game a cut left open, and the base of its stretch
    std::int64_t openBase_ = 0;
};

}  // namespace

PieceScanResult ScanTextPiecesIntoGames(
    platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
    const std::function<bool(const SplitGame&, std::string& error)>& gameDone,
    const std::function<bool(std::int64_t done, std::int64_t total)>& progress, bool widest) {
    PieceScanner scanner(file, bufferSize, splitter, gameDone, widest);
    bool failed = false;
    const bool whole = file.DecodeWholeText([&](const platform::TextPiece& piece) {
        if (!scanner.Take(piece.data, piece.size)) {
            failed = true;
            return false;
        }
        return !progress || progress(piece.packedDone, piece.packedSize);
    });
    PieceScanResult& result = scanner.Result();
    if (failed) return result;
    if (!whole) {
        result.scan.ok = true;
        result.scan.stopped = true;
        return result;
    }
    result.scan.ok = scanner.Finish();
    return result;
}

}  // namespace pgn
