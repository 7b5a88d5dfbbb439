#pragma once
// Compressed copies of a text, made with the libraries themselves, for the tests of reading
// compressed PGN files.
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testfiles {

// PGN games numbered from 1, `count` of them, each a little different so that the text does
// not compress to nearly nothing.
inline std::string NumberedGames(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        const std::string k = std::to_string(n);
        text += "[Event \"Game " + k + "\"]\n[White \"Player " +
                std::to_string(std::int64_t{n} * 7919 % 100003) + "\"]\n[Black \"Player " +
                std::to_string(std::int64_t{n} * 104729 % 99991) + "\"]\n[Result \"1-0\"]\n\n";
        text += "1. e4 e5 2. Nf3 {note " + k + "} Nc6 3. Bb5 a6 " + std::to_string(n % 97) +
                "... 1-0\n\n";
    }
    return text;
}

// The text as zstd frames of about `frameText` bytes each (one frame when it is larger than
// the text), each frame after the first preceded by a skippable frame as pzstd writes them.
inline std::string ZstdFrames(const std::string& text, std::size_t frameText) {
    std::string out;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(frameText, text.size() - at);
        if (at > 0) out += std::string("\x50\x2A\x4D\x18\x04\x00\x00\x00skip", 12);
        std::string frame(ZSTD_compressBound(n), '\0');
        const std::size_t size = ZSTD_compress(frame.data(), frame.size(), text.data() + at, n, 3);
        if (ZSTD_isError(size)) throw std::runtime_error("zstd");
        out.append(frame.data(), size);
        at += n;
    } while (at < text.size());
    return out;
}

// The text as one gzip member.
inline std::string Gzip(const std::string& text) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib");
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testfiles
