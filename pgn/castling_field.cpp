/*
 * Translates between a FEN's castling letters and the rights, rook files and format flags of a
 * position record. Both directions number the rights White king side, White queen side, Black king
 * side, Black queen side, with -1 marking a right as held. Reading looks rooks up from the king,
 * so the pieces must already be placed; the flags it sets then decide which letters writing
 * chooses.
 */
#include "pgn/castling_field.h"

#include "position/castling_rooks.h"

namespace pgn {

namespace {

constexpr int kStandardRookFiles[4] = {7, 0, 7, 0};

}  // namespace

void ReadCastlingField(std::string_view field, position::PositionRecord& p) {
    bool chess960 = p.Chess960;
    bool letters = false, kq = false;
    // A field of "-" matches neither branch below, so it leaves all four rights cleared.
    p.CastlingRights = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        p.CastlingRookFiles[i] = static_cast<std::int8_t>(kStandardRookFiles[i]);
    for (char c : field) {
        const bool white = c >= 'A' && c <= 'Z';
        const int first = white ? 0 : 2;
        const char lower = static_cast<char>(white ? c - 'A' + 'a' : c);
        if (lower == 'k' || lower == 'q') {
            kq = true;
            const int right = first + (lower == 'k' ? 0 : 1);
            p.CastlingRights[right] = -1;
            const int kingFile = position::CastlingKingFile(p, right);
            const int rookFile = position::OutermostCastlingRookFile(p, right);
            if (rookFile < 0) continue;  // no rook to castle with: the caller drops the right
            p.CastlingRookFiles[right] = static_cast<std::int8_t>(rookFile);
            if (rookFile != kStandardRookFiles[right] || kingFile != 4) chess960 = true;
        } else if (lower >= 'a' && lower <= 'h') {
            letters = true;
            chess960 = true;
            const int file = lower - 'a';
            // With the White king on f (5), "B" is file 1, so it sets right 1; a negative king
            // file makes any letter count as king side.
            const int kingFile = position::CastlingKingFile(p, first);
            // A rook's file on the far side of the king from h names the king-side rook.
            const int right = first + (kingFile >= 0 && file < kingFile ? 1 : 0);
            p.CastlingRights[right] = -1;
            p.CastlingRookFiles[right] = static_cast<std::int8_t>(file);
        }
    }
    p.Chess960 = chess960;
    // A single K or Q rules this out: "HAha" sets it, "Kb" does not.
    p.ShredderFen = chess960 && letters && !kq;
}

char* WriteCastlingField(const position::PositionRecord& p, char* out) {
    static constexpr char kRightLetters[4] = {'K', 'Q', 'k', 'q'};
    char* start = out;
    for (int i = 0; i < 4; ++i) {
        if (p.CastlingRights[i] != -1) continue;
        if (!p.Chess960) {
            *out++ = kRightLetters[i];
            continue;
        }
        const int file = p.CastlingRookFiles[i];
        // With the king on e and White rooks on f and h, a right held by the f rook is written
        // "F", since "K" would name the h rook.
        const bool outermost = position::OutermostCastlingRookFile(p, i) == file;
        if (outermost && !p.ShredderFen)
            *out++ = kRightLetters[i];
        else
            *out++ = static_cast<char>((i < 2 ? 'A' : 'a') + (file & 7));
    }
    if (out == start) *out++ = '-';
    return out;
}

}  // namespace pgn
