/*
 * Converts a position between its in-memory record and the fixed stored bytes, and carries out the
 * small operations on that record: copying between buffers, setting up the start, and reading and
 * writing its text fields. Encoding and decoding go field by field through the same offsets and
 * the same integer helpers, so a change to one side needs the matching change to the other.
 * Nothing here checks the rules of chess or keeps state between calls; the functions work only on
 * what they are passed.
 */
#include "position/position_record.h"

#include <algorithm>

namespace position {

namespace {

void PutInt16(std::span<std::uint8_t, kPositionRecordSize> out, std::size_t at, std::int16_t v) {
    // Going through the unsigned type keeps the bit pattern, so a kept castling right of -1 is
    // stored as FF FF and a lost one as 00 00.
    auto u = static_cast<std::uint16_t>(v);
    out[at] = static_cast<std::uint8_t>(u & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t GetInt16(std::span<const std::uint8_t, kPositionRecordSize> in, std::size_t at) {
    // Both bytes are joined as an int, where 0xFFFF is 65535; the narrowing to 16 signed bits
    // below turns that back into -1.
    auto u = static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
    return static_cast<std::int16_t>(u);
}

void PutCounter(std::span<std::uint8_t, kPositionRecordSize> out, std::size_t at, MoveCounter v) {
    auto u = static_cast<std::uint64_t>(v);
    // Shifting instead of copying memory puts the low byte first whatever the byte order of the
    // machine.
    for (std::size_t i = 0; i < sizeof(MoveCounter); ++i) out[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

MoveCounter GetCounter(std::span<const std::uint8_t, kPositionRecordSize> in, std::size_t at) {
    std::uint64_t u = 0;
    // The byte is widened before the shift: as a plain int it could not be moved by the 32 to 56
    // bits the upper bytes need.
    for (std::size_t i = 0; i < sizeof(MoveCounter); ++i) u |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
    return static_cast<MoveCounter>(u);
}

}  // namespace

void EncodePositionRecord(const PositionRecord& record,
                          std::span<std::uint8_t, kPositionRecordSize> out) {
    using namespace record_layout;
    for (int k = 0; k < 64; ++k) {
        std::size_t at = kSquares + kSquareEntrySize * k;
        out[at] = static_cast<std::uint8_t>(record.Squares[k].Piece);
        // The colour takes two bytes after the piece letter, so square 1 has its letter at offset
        // 3 and its colour at 4 and 5. Empty squares store their colour too.
        PutInt16(out, at + 1, record.Squares[k].Colour == Side::White ? 1 : 0);
    }
    out[kSideToMove] = static_cast<std::uint8_t>(SideLetter(record.SideToMove));
    out[kEnPassantSquare] = static_cast<std::uint8_t>(record.EnPassantSquare[0]);
    out[kEnPassantSquare + 1] = static_cast<std::uint8_t>(record.EnPassantSquare[1]);
    for (int i = 0; i < 4; ++i) PutInt16(out, kCastlingRights + 2 * i, record.CastlingRights[i]);
    PutCounter(out, kHalfmoveClock, record.HalfmoveClock);
    PutCounter(out, kFullmoveNumber, record.FullmoveNumber);
    PutInt16(out, kKingSquares, static_cast<std::int16_t>(record.KingSquares[0].Index()));
    PutInt16(out, kKingSquares + 2, static_cast<std::int16_t>(record.KingSquares[1].Index()));
    for (int i = 0; i < 8; ++i) out[kLastMove + i] = static_cast<std::uint8_t>(record.LastMove[i]);
    for (int i = 0; i < 4; ++i)
        out[kCastlingRookFiles + i] = static_cast<std::uint8_t>(record.CastlingRookFiles[i]);
    // With both flags set the byte is 3.
    out[kVariantFlags] =
        static_cast<std::uint8_t>((record.Chess960 ? 1 : 0) | (record.ShredderFen ? 2 : 0));
}

PositionBytes EncodePositionRecord(const PositionRecord& record) {
    PositionBytes bytes{};
    EncodePositionRecord(record, std::span<std::uint8_t, kPositionRecordSize>(bytes));
    return bytes;
}

PositionRecord DecodePositionRecord(std::span<const std::uint8_t, kPositionRecordSize> in) {
    using namespace record_layout;
    PositionRecord record;
    for (int k = 0; k < 64; ++k) {
        std::size_t at = kSquares + kSquareEntrySize * k;
        record.Squares[k].Piece = static_cast<char>(in[at]);
        // Any stored number other than 1 reads as Black.
        record.Squares[k].Colour = GetInt16(in, at + 1) == 1 ? Side::White : Side::Black;
    }
    record.SideToMove = SideFromLetter(static_cast<char>(in[kSideToMove]));
    record.EnPassantSquare[0] = static_cast<char>(in[kEnPassantSquare]);
    record.EnPassantSquare[1] = static_cast<char>(in[kEnPassantSquare + 1]);
    for (int i = 0; i < 4; ++i) record.CastlingRights[i] = GetInt16(in, kCastlingRights + 2 * i);
    record.HalfmoveClock = GetCounter(in, kHalfmoveClock);
    record.FullmoveNumber = GetCounter(in, kFullmoveNumber);
    record.KingSquares[0] = Square(GetInt16(in, kKingSquares));
    record.KingSquares[1] = Square(GetInt16(in, kKingSquares + 2));
    for (int i = 0; i < 8; ++i) record.LastMove[i] = static_cast<char>(in[kLastMove + i]);
    for (int i = 0; i < 4; ++i)
        record.CastlingRookFiles[i] = static_cast<std::int8_t>(in[kCastlingRookFiles + i]);
    // Only the two low bits are read; the other six are ignored and come out as 0 when the record
    // is encoded again.
    record.Chess960 = (in[kVariantFlags] & 1) != 0;
    record.ShredderFen = (in[kVariantFlags] & 2) != 0;
    return record;
}

void CopyPosition(PositionBuffers& buffers, int code) {
    // The codes are not buffer numbers, while the subscripts are and count from 1. Each copy
    // replaces the whole target record.
    switch (code) {
        case kCopyCurrentToWork: buffers[2] = buffers[1]; break;
        case kCopyWorkToCurrent: buffers[1] = buffers[2]; break;
        case kCopyCurrentToSearch: buffers[3] = buffers[1]; break;
        default: break;
    }
}

// Works on a record that already holds another position. Only the colours of squares 16 to 47 stay
// as they were, as these squares become empty.
void WriteInitialPosition(PositionRecord& record) {
    record.SideToMove = Side::White;
    record.CastlingRights = {-1, -1, -1, -1};
    record.EnPassantSquare = {'-', ' '};
    record.HalfmoveClock = 0;
    record.FullmoveNumber = 1;
    // Square 0 is a8, so the first sixteen squares are ranks 8 and 7, and the last sixteen ranks 2
    // and 1.
    for (int s = 0; s < 16; ++s) record.Squares[s].Colour = Side::Black;
    for (int s = 48; s < 64; ++s) record.Squares[s].Colour = Side::White;
    for (int s = 8; s < 16; ++s) record.Squares[s].Piece = 'P';
    for (int s = 48; s < 56; ++s) record.Squares[s].Piece = 'P';
    for (int s = 16; s < 48; ++s) record.Squares[s].Piece = ' ';
    constexpr char kBackRank[8] = {'R', 'N', 'B', 'Q', 'K', 'B', 'N', 'R'};
    for (int f = 0; f < 8; ++f) {
        record.Squares[f].Piece = kBackRank[f];
        // Adding 56 keeps the file and goes from rank 8 to rank 1: the queen's f = 3 fills d8 (3)
        // and d1 (59).
        record.Squares[56 + f].Piece = kBackRank[f];
    }
    record.KingSquares = {kE1, kE8};
    record.LastMove.fill(' ');
    record.CastlingRookFiles = {7, 0, 7, 0};
    record.Chess960 = false;
    record.ShredderFen = false;
}

SquareLookup SquareFromName(std::string_view text) {
    if (const std::optional<Square> square = Square::FromName(text)) return {square, {}};
    // Reached only once the name has been refused, to choose the message. The last character is
    // taken as the rank: "e9" gives 9 and the rank message, "j4" a good rank and so the file
    // message. Empty text counts as rank 0.
    const int rank = text.empty() ? 0 : text.back() - '0';
    if (rank < 1 || rank > 8) return {std::nullopt, std::string(kRankErrorMessage)};
    return {std::nullopt, std::string(kFileErrorMessage)};
}

std::string PieceGlyph(char pieceLetter, const PieceDisplayTable& pieceDisplay) {
    switch (pieceLetter) {
        case 'K': return pieceDisplay[0];
        case 'Q': return pieceDisplay[1];
        case 'R': return pieceDisplay[2];
        case 'B': return pieceDisplay[3];
        case 'N': return pieceDisplay[4];
        case 'P': return pieceDisplay[5];
        default: return " ";
    }
}

std::string LastMoveText(const PositionRecord& record) {
    // Only blanks at the end are dropped, so a field that is all blanks gives an empty string.
    std::string text(record.LastMove.begin(), record.LastMove.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void SetLastMove(PositionRecord& record, std::string_view san) {
    // Blanking first removes the previous move's tail: "Nf3" written straight over "Qxe7+" would
    // read "Nf37+". For the same reason san must not be a view of this record's own LastMove.
    record.LastMove.fill(' ');
    // Text longer than the eight characters of the field is cut off there.
    std::copy_n(san.begin(), std::min<std::size_t>(san.size(), record.LastMove.size()),
                record.LastMove.begin());
}

std::string EnPassantText(const PositionRecord& record) {
    std::string text(record.EnPassantSquare.begin(), record.EnPassantSquare.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace position
