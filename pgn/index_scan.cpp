#include "pgn/index_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pgn/block_masks.h"
#include "platform/read_ahead.h"

namespace pgn {

namespace {

using namespace block_masks;

// The lines starting in a block that are tag lines, as far as the block's masks show: those
// that open as most do, with "[", a name of letters and digits, then a blank. Only bytes under
// `valid` count. A tag line that opens otherwise (a name with "_" or ":", no blank after it),
// or whose name runs on past the block, is left out; the caller then reads it byte by byte.
template <class Blocks>
inline std::uint64_t TagLineStarts(const unsigned char* block, std::uint64_t starts, const BlockMasks& m,
                                   std::uint64_t valid) {
    const std::uint64_t opening = starts & m.bracket;
    if (opening == 0) return 0;
    const TagMasks t = Blocks::TagMasksOf(block);
    const std::uint64_t alnum = t.alnum & valid;
    const std::uint64_t names = (opening << 1) & alnum;  // names that begin with a letter or digit
    std::uint64_t tags = names >> 1;
    // Adding a name's first bit to the run of letters and digits it opens carries through the
    // run to the byte after it; a run that carries out of the block is the last line's.
    const std::uint64_t carried = alnum + names;
    if (carried < alnum) tags &= ~(std::uint64_t{1} << (63 - __builtin_clzll(tags)));
    // A name followed by anything but a blank: its line is the nearest opening before it.
    for (std::uint64_t bad = carried & ~alnum & ~(t.space & valid); bad != 0; bad &= bad - 1) {
        const std::uint64_t below = tags & ((bad & -bad) - 1);
        if (below != 0) tags &= ~(std::uint64_t{1} << (63 - __builtin_clzll(below)));
    }
    return tags;
}

// Where the brace comments of a movetext stand between the bytes the scanner has looked at.
struct CommentCarry {
    bool inBrace = false;  // a "{" is open
    bool hidden = false;   // outside a comment, the rest of the line is a ";" comment or an escape line
};

// Follows the comments of a movetext through the bytes of a block from bit `from` on (only
// bytes under `valid`), as CommentOpenAfter does for whole lines; `carry` holds the state at
// bit `from` and, on return, after the block. Returns the line starts that lie inside a brace
// comment: their lines are comment text, whatever they hold.
template <class Blocks>
inline std::uint64_t WalkComments(const unsigned char* block, std::uint64_t starts, std::uint64_t ends,
                                  std::uint64_t valid, int from, CommentCarry& carry) {
    std::uint64_t range = valid & ~((std::uint64_t{1} << from) - 1);
    if (carry.hidden) {
        // The rest of a line that hides its braces: nothing opens before its end.
        const std::uint64_t hiddenEnd = ends & range;
        if (hiddenEnd == 0) return 0;
        carry.hidden = false;
        range &= ~(((hiddenEnd & -hiddenEnd) << 1) - 1);  // the bytes after that line end
    }
    if (range == 0) return 0;
    const std::uint64_t open = Blocks::EqualMask(block, '{') & range, close = Blocks::EqualMask(block, '}') & range;
    const std::uint64_t semi = Blocks::EqualMask(block, ';') & range, percent = Blocks::EqualMask(block, '%');
    if ((semi | (percent & starts & range)) == 0) {
        // Braces alone. The state before a byte is that of the nearest brace before it ("{"
        // open, "}" closed), or the carried one where there is none: adding each "{" to a
        // mask of every byte but the "}"s carries it up to the next "}", and the carry that
        // leaves the block is the comment still open.
        const std::uint64_t notClose = ~close;
        const std::uint64_t carryIn = carry.inBrace ? range & -range : 0;
        std::uint64_t sum = 0, total = 0;
        const bool out1 = __builtin_add_overflow(notClose, open, &sum);
        const bool out2 = __builtin_add_overflow(sum, carryIn, &total);
        carry.inBrace = out1 || out2;
        return (total ^ notClose ^ open) & starts & range;
    }
    std::uint64_t inside = 0;
    for (std::uint64_t events = (open | close | semi | percent | starts | ends) & range; events != 0;
         events &= events - 1) {
        const std::uint64_t bit = events & -events;
        if (starts & bit) {
            carry.hidden = false;
            if (carry.inBrace) inside |= bit;
            else if (percent & bit) carry.hidden = true;  // an escape line
        }
        if (ends & bit) {
            carry.hidden = false;
        } else if (carry.inBrace) {
            if (close & bit) carry.inBrace = false;
        } else if (!carry.hidden) {
            if (open & bit) carry.inBrace = true;
            else if (semi & bit) carry.hidden = true;
        }
    }
    return inside;
}

// Where a run of whole blocks that change nothing stopped: the next block to look at, the
// line starts counted, and what is carried into that block.
struct Skim {
    std::size_t pos = 0;
    std::int64_t counted = 0;
    bool lineStartsAtPos = false;
    CommentCarry comment;
};

// The whole blocks of a movetext from `pos` on, each with the byte after it buffered, that
// hold no line that may end the game (a line may, that opens with a blank, a line end or
// "[" outside a brace comment): their lines are only counted. The comments are followed only
// where a block holds a byte that may open or hide one, or one is open.
template <class Blocks>
inline Skim SkimMovetext(const unsigned char* buffer, std::size_t filled, Skim s) {
    std::size_t pos = s.pos;
    std::int64_t counted = 0;
    bool lineStarts = s.lineStartsAtPos;
    CommentCarry comment = s.comment;
    for (; pos + kBlock < filled; pos += kBlock) {
        const unsigned char* block = buffer + pos;
        const BlockMasks m = Blocks::MasksOf(block);
        const std::uint64_t lfNext = (m.lf >> 1) | (static_cast<std::uint64_t>(block[kBlock] == '\n') << 63);
        const std::uint64_t ends = m.lf | (m.cr & ~lfNext);
        const std::uint64_t starts = (ends << 1) | lineStarts;
        const std::uint64_t mayEnd = starts & (m.low | m.bracket);
        const std::uint64_t openers = Blocks::CommentOpenersOf(block);
        const bool carried = comment.inBrace | comment.hidden;
        if ((mayEnd | openers | carried) != 0) {  // one branch for the usual block
            if (!carried && openers == 0) break;
            CommentCarry after = comment;
            if ((mayEnd & ~WalkComments<Blocks>(block, starts, ends, ~0ULL, 0, after)) != 0) break;
            comment = after;
        }
        counted += Blocks::BitCount(starts);
        lineStarts = ends >> 63;
    }
    return Skim{pos, counted, lineStarts, comment};
}

// The whole blocks of a header from `pos` on, each with the byte after it buffered, whose
// lines are all tag lines that open as most do ("[", a name of letters and digits, a blank):
// they are only counted. The last line of a block, cut off by its end, is judged from the
// next block, whose masks are made one block ahead and kept for its own turn.
template <class Blocks>
inline Skim SkimHeader(const unsigned char* buffer, std::size_t filled, Skim s) {
    std::size_t pos = s.pos;
    std::int64_t counted = 0;
    bool lineStarts = s.lineStartsAtPos;
    if (pos + kBlock >= filled) return Skim{pos, 0, lineStarts, CommentCarry{}};
    BlockMasks m = Blocks::MasksOf(buffer + pos);
    TagMasks t = Blocks::TagMasksOf(buffer + pos);
    for (; pos + kBlock < filled; pos += kBlock) {
        const unsigned char* next = buffer + pos + kBlock;
        const BlockMasks mNext = Blocks::MasksOf(next);
        const TagMasks tNext = Blocks::TagMasksOf(next);
        const std::uint64_t lfNext = (m.lf >> 1) | (mNext.lf << 63);
        const std::uint64_t ends = m.lf | (m.cr & ~lfNext);
        const std::uint64_t starts = (ends << 1) | lineStarts;
        // Every line opens with "[" and a letter or digit, and the run of letters and digits
        // that follows (a name's bit added to its run carries to the byte after it) ends in
        // a blank; a run carried out of the block, or a "[" as its last byte, goes on in the
        // next block.
        const std::uint64_t names = starts << 1;
        std::uint64_t afterNames = 0;
        const bool runsOut = __builtin_add_overflow(t.alnum, names, &afterNames);
        const bool bracketLast = (starts & m.bracket) >> 63;
        // The line cut off by the block's end, if any, judged without a branch: about one
        // block in three has one.
        const std::size_t nextBytes = filled - pos - kBlock;
        const std::uint64_t nextValid = nextBytes >= kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << nextBytes) - 1;
        const std::uint64_t nextAlnum = tNext.alnum & nextValid;
        const std::uint64_t after = (nextAlnum + 1) & ~nextAlnum;  // the first byte past the name's run
        const bool cutOff = runsOut | bracketLast;
        const bool cutOffBad = (bracketLast & !(nextAlnum & 1)) | ((after & -after & tNext.space & nextValid) == 0);
        if ((((starts & ~m.bracket) | (names & ~t.alnum) | (afterNames & ~t.alnum & ~t.space)) != 0) |
            (cutOff & cutOffBad)) {
            break;
        }
        counted += Blocks::BitCount(starts);
        lineStarts = ends >> 63;
        m = mNext;
        t = tNext;
    }
    return Skim{pos, counted, lineStarts, CommentCarry{}};
}

// The lines the splitter must see, among those starting in a block; `tags` are known tag lines.
inline std::uint64_t Interesting(GameSplitter::Interest interest, std::uint64_t starts, std::uint64_t tags,
                                 const BlockMasks& m) {
    if (interest == GameSplitter::Interest::BlankOrTag) return starts & (m.low | m.bracket);
    if (interest == GameSplitter::Interest::AllButTag) return starts & ~tags;
    return starts;
}

template <class Blocks>
inline IndexScanResult ScanWith(const platform::ByteFile& file, std::size_t bufferSize,
                                GameSplitter& splitter, const IndexScanCalls& calls) {
    IndexScanResult result;
    // Pieces too small to be worth a hand-over between threads (as some tests ask for) are
    // read in place.
    constexpr std::size_t kLeastPieceReadAhead = 4096;
    platform::ReadAhead window;
    window.Start(file, std::max<std::size_t>(bufferSize, 2), bufferSize >= kLeastPieceReadAhead);
    const std::int64_t fileEnd = window.FileEnd();
    std::size_t pos = 0;           // next byte of the window to scan
    bool lineStartsAtPos = true;   // the byte before pos ended a line (or pos is the file start)
    bool crBeforePos = false;      // the byte before pos is a CR
    bool readMore = false;         // a line's opening bytes run past the buffered ones
    bool endingFound = false;
    CommentCarry comment;          // in a movetext: its comments up to pos

    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    auto feed = [&](LineKind kind, std::int64_t firstByte) {
        std::string error;
        if (splitter.Feed(kind, firstByte) && !calls.gameDone(splitter.Completed(), error)) {
            result.error = std::move(error);
            return false;
        }
        return true;
    };

    for (;;) {
        // The window's bytes; the window holds at least kBlock readable bytes past its end.
        const unsigned char* const buffer = window.Data();
        const std::size_t filled = window.Size();
        const std::int64_t bufferStart = window.Start();
        const bool atEof = window.AtEnd();
        std::size_t left = filled - pos;
        if (!atEof && (readMore || left <= kBlock)) {
            // Keep the bytes not yet scanned and read more behind them: when a line's opening
            // runs past them, as many again, so a long opening is read in a few steps.
            if (!window.Advance(pos, readMore ? left : 1)) return fail(window.Error());
            pos = 0;
            readMore = false;
            if (calls.bytesRead && !calls.bytesRead(window.Start() + static_cast<std::int64_t>(window.Size()))) {
                result.ok = true;
                result.stopped = true;
                return result;
            }
            continue;
        }
        // The common stretch: whole blocks, with the byte after each in the buffer, in a
        // header or a movetext, where no line of the block can change the game. Their lines
        // are only counted.
        if (endingFound && splitter.Wants() != GameSplitter::Interest::Every) {
            const bool inMovetext = splitter.Wants() == GameSplitter::Interest::BlankOrTag;
            const std::size_t from = pos;
            const Skim start{pos, 0, lineStartsAtPos, inMovetext ? comment : CommentCarry{}};
            const Skim skim = inMovetext ? SkimMovetext<Blocks>(buffer, filled, start)
                                         : SkimHeader<Blocks>(buffer, filled, start);
            pos = skim.pos;
            lineStartsAtPos = skim.lineStartsAtPos;
            comment = skim.comment;
            const std::int64_t counted = skim.counted;
            if (pos != from) crBeforePos = buffer[pos - 1] == '\r';
            splitter.Skip(counted);
            if (pos != from && pos + kBlock >= filled && !atEof) continue;  // read on first
            left = filled - pos;
        }
        if (left == 0) break;  // the whole file is scanned

        // Unless the file ends here, the byte after the block must be in the buffer: it tells
        // whether a CR at the block's end is the first half of a CR LF.
        const std::size_t n = atEof ? std::min(kBlock, left) : std::min(kBlock, left - 1);
        const unsigned char* block = buffer + pos;
        const BlockMasks m = Blocks::MasksOf(block);
        const std::uint64_t valid = n == kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        const std::uint64_t lf = m.lf & valid;
        const bool lfAfter = pos + n < filled && block[n] == '\n';
        const std::uint64_t lfNext = (lf >> 1) | (lfAfter ? std::uint64_t{1} << (n - 1) : 0);
        const std::uint64_t ends = lf | (m.cr & valid & ~lfNext);
        if (!endingFound && ends != 0) {
            const int k = __builtin_ctzll(ends);
            const bool crFirst = k > 0 ? block[k - 1] == '\r' : crBeforePos;
            result.firstLineEnd = block[k] == '\r' ? kLineEndingCr : crFirst ? kLineEndingCrLf : kLineEndingLf;
            endingFound = true;
        }
        std::uint64_t starts = ((ends << 1) | (lineStartsAtPos ? 1 : 0)) & valid;
        // In the block that ends the file every line is looked at, as its last line may end
        // in an end-of-file mark that makes it blank.
        const bool lastBlock = atEof && n == left;
        const std::uint64_t tags = TagLineStarts<Blocks>(block, starts, m, valid);
        // In a movetext, the lines that begin inside a brace comment are comment text: the
        // splitter only counts them. The walk holds while the splitter stays in the movetext.
        const std::uint64_t blockStarts = starts;
        std::uint64_t inComment = 0;
        bool walked = false;
        CommentCarry walkEnd;
        auto walkFrom = [&](int from, CommentCarry carry) {
            inComment = WalkComments<Blocks>(block, blockStarts, ends, valid, from, carry);
            // The empty last line of the file, or one that holds only its end-of-file mark,
            // ends the game even in a comment, as the end of the file does.
            if (lastBlock && inComment != 0) {
                const int top = 63 - __builtin_clzll(blockStarts);
                if (((inComment >> top) & 1) && (ends >> top) == 0 && block[top] == 26 &&
                    static_cast<std::size_t>(top) + 1 == n) {
                    inComment &= ~(std::uint64_t{1} << top);
                }
            }
            walkEnd = carry;
            walked = true;
        };
        if (splitter.InMovetext()) walkFrom(0, comment);
        while (starts != 0) {
            std::uint64_t wanted = lastBlock ? starts : Interesting(splitter.Wants(), starts, tags, m);
            if (walked) wanted &= ~inComment;
            if (wanted == 0) {
                splitter.Skip(Blocks::BitCount(starts));
                break;
            }
            const int i = __builtin_ctzll(wanted);
            const std::uint64_t before = starts & ((std::uint64_t{1} << i) - 1);
            if (before != 0) splitter.Skip(Blocks::BitCount(before));
            const char* line = reinterpret_cast<const char*>(block + i);
            const char* buffered = reinterpret_cast<const char*>(buffer + filled);
            const unsigned char first = block[i];
            // A tag line in a header changes nothing: it is only counted.
            if (first == '[' && splitter.Wants() == GameSplitter::Interest::AllButTag &&
                OpensTagLine(line, buffered)) {
                splitter.Skip(1);
                starts &= ~((std::uint64_t{2} << i) - 1);
                continue;
            }
            // Most other lines are told by their first byte: an empty line, or one that opens
            // with a byte no blank, tag, escape or byte-order mark opens with.
            const std::optional<LineKind> kind =
                (tags >> i) & 1                  ? LineKind::Tag
                : first == '\n' || first == '\r' ? LineKind::Blank
                : (first > ' ' && first < 0x80 && first != '[' && first != '%' && first != 26)
                    ? LineKind::Other
                    : KindOfLineAt(line, buffered, atEof);
            if (!kind) {
                // Read on, and start again at this line (which begins outside any comment).
                pos += static_cast<std::size_t>(i);
                lineStartsAtPos = true;
                crBeforePos = i > 0 ? block[i - 1] == '\r' : crBeforePos;
                readMore = true;
                comment = {};
                break;
            }
            const bool wasInMovetext = splitter.InMovetext();
            if (!feed(*kind, bufferStart + static_cast<std::int64_t>(pos) + i + 1)) return fail(result.error);
            if (!splitter.InMovetext()) walked = false;
            else if (!wasInMovetext) walkFrom(i, CommentCarry{});  // the movetext begins with this line
            starts &= ~((std::uint64_t{2} << i) - 1);
        }
        if (readMore) continue;
        comment = walked && splitter.InMovetext() ? walkEnd : CommentCarry{};
        lineStartsAtPos = (ends >> (n - 1)) & 1;
        crBeforePos = block[n - 1] == '\r';
        pos += n;
    }
    // A file that ends with a line end has an empty last line after it.
    if (lineStartsAtPos && !feed(LineKind::Blank, fileEnd + 1)) return fail(result.error);
    result.ok = true;
    return result;
}

#if defined(ANNOTRIX_WIDE_BLOCKS)
// Every call in them is inlined, so the wide instructions reach the whole loop.
__attribute__((target("avx2,popcnt"), flatten)) IndexScanResult ScanWide(
    const platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
    const IndexScanCalls& calls) {
    return ScanWith<WideBlocks>(file, bufferSize, splitter, calls);
}
__attribute__((target("avx512f,avx512bw,avx2,popcnt"), flatten)) IndexScanResult ScanWidest(
    const platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
    const IndexScanCalls& calls) {
    return ScanWith<WidestBlocks>(file, bufferSize, splitter, calls);
}
#endif

}  // namespace

IndexScanResult ScanFileIntoGames(const platform::ByteFile& file, std::size_t bufferSize,
                                  GameSplitter& splitter, const IndexScanCalls& calls,
                                  ScanInstructions instructions) {
#if defined(ANNOTRIX_WIDE_BLOCKS)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    static const bool widest = wide && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (instructions == ScanInstructions::Widest && widest) return ScanWidest(file, bufferSize, splitter, calls);
    if (instructions != ScanInstructions::Portable && wide) return ScanWide(file, bufferSize, splitter, calls);
#else
    (void)instructions;
#endif
    return ScanWith<PortableBlocks>(file, bufferSize, splitter, calls);
}

}  // namespace pgn
