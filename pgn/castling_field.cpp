#include "pgn/castling_field.h"

namespace pgn {

namespace {

using position::kBlack;
using position::kWhite;

constexpr int kStandardRookFiles[4] = {7, 0, 7, 0};

int BaseOf(int right) { return right < 2 ? position::kA1 : position::kA8; }
int ColourOf(int right) { return right < 2 ? kWhite : kBlack; }
bool KingSide(int right) { return right % 2 == 0; }

bool HoldsRook(const position::PositionRecord& p, int square, int colour) {
    return p.Squares[square].Piece == 'R' && p.Squares[square].Colour == colour;
}

// The file of the king of the right's colour when it stands on its back rank, else -1.
int KingFile(const position::PositionRecord& p, int right) {
    const int king = p.KingSquares[right < 2 ? 0 : 1];
    if (king < 0 || king > 63 || king / 8 != BaseOf(right) / 8) return -1;
    const position::SquareEntry& e = p.Squares[king];
    if (e.Piece != 'K' || e.Colour != ColourOf(right)) return -1;
    return king % 8;
}

// The outermost rook of the right's colour on its side of the king, or -1.
int OutermostRookFile(const position::PositionRecord& p, int right, int kingFile) {
    const int base = BaseOf(right);
    if (KingSide(right)) {
        for (int f = 7; f > kingFile; --f)
            if (HoldsRook(p, base + f, ColourOf(right))) return f;
    } else {
        for (int f = 0; f < kingFile; ++f)
            if (HoldsRook(p, base + f, ColourOf(right))) return f;
    }
    return -1;
}

}  // namespace

void ReadCastlingField(std::string_view field, position::PositionRecord& p) {
    bool chess960 = p.Chess960;
    bool letters = false, kq = false;
    p.CastlingRights = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) p.CastlingRookFiles[i] = static_cast<std::int8_t>(kStandardRookFiles[i]);
    for (char c : field) {
        const bool white = c >= 'A' && c <= 'Z';
        const int first = white ? 0 : 2;
        const char lower = static_cast<char>(white ? c - 'A' + 'a' : c);
        if (lower == 'k' || lower == 'q') {
            kq = true;
            const int right = first + (lower == 'k' ? 0 : 1);
            p.CastlingRights[right] = -1;
            const int kingFile = KingFile(p, right);
            const int rookFile = kingFile < 0 ? -1 : OutermostRookFile(p, right, kingFile);
            if (rookFile < 0) continue;  // no rook to castle with: the caller drops the right
            p.CastlingRookFiles[right] = static_cast<std::int8_t>(rookFile);
            if (rookFile != kStandardRookFiles[right] || kingFile != 4) chess960 = true;
        } else if (lower >= 'a' && lower <= 'h') {
            letters = true;
            chess960 = true;
            const int file = lower - 'a';
            const int kingFile = KingFile(p, first);
            // A rook's file on the far side of the king from h names the king-side rook.
            const int right = first + (kingFile >= 0 && file < kingFile ? 1 : 0);
            p.CastlingRights[right] = -1;
            p.CastlingRookFiles[right] = static_cast<std::int8_t>(file);
        }
    }
    p.Chess960 = chess960;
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
        const int kingFile = KingFile(p, i);
        const bool outermost = kingFile >= 0 && OutermostRookFile(p, i, kingFile) == file;
        if (outermost && !p.ShredderFen) *out++ = kRightLetters[i];
        else *out++ = static_cast<char>((i < 2 ? 'A' : 'a') + (file & 7));
    }
    if (out == start) *out++ = '-';
    return out;
}

bool CastlingPairInPlace(const position::PositionRecord& p, int right) {
    const int file = p.CastlingRookFiles[right];
    if (file < 0 || file > 7 || !HoldsRook(p, BaseOf(right) + file, ColourOf(right))) return false;
    const int kingFile = KingFile(p, right);
    if (!p.Chess960) return kingFile == 4 && file == kStandardRookFiles[right];
    return kingFile >= 0 && (KingSide(right) ? file > kingFile : file < kingFile);
}

}  // namespace pgn
