#include "platform/compressed_source.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A read that passes over more text than this reports its progress, every step.
constexpr std::int64_t kLongRead = 8 << 20;
constexpr std::int64_t kLongReadStep = 4 << 20;

}  // namespace

Compression CompressionOf(const unsigned char* head, std::size_t size) {
    if (size >= 4 && head[0] == 0x28 && head[1] == 0xB5 && head[2] == 0x2F && head[3] == 0xFD)
        return Compression::Zstd;
    // A skippable zstd frame (magic 0x184D2A50..5F, little-endian) opens a pzstd file.
    if (size >= 4 && (head[0] & 0xF0) == 0x50 && head[1] == 0x2A && head[2] == 0x4D &&
        head[3] == 0x18)
        return Compression::Zstd;
    if (size >= 3 && head[0] == 0x1F && head[1] == 0x8B && head[2] == 8) return Compression::Gzip;
    return Compression::None;
}

const char* CompressionName(Compression kind) {
    switch (kind) {
        case Compression::Zstd:
            return "zstd";
        case Compression::Gzip:
            return "gzip";
        default:
            return "plain";
    }
}

CompressedSource::~CompressedSource() = default;

std::unique_ptr<CompressedSource> CompressedSource::Open(int fd, const std::string& path,
                                                         Compression kind, std::string& error) {
    std::unique_ptr<CompressedSource> source;
    if (kind == Compression::Zstd)
        source = OpenZstdSource(fd, path, error);
    else if (kind == Compression::Gzip)
        source = OpenGzipSource(fd, path, error);
    else
        error = path + ": not a compressed file";
    return source;
}

void CompressedSource::EnsureLayout(int fd) {
    // No work on the text, but given as work the frames are decoded on several threads.
    if (!layout_) {
        DecodeWholeText(fd, TextPieceCalls{[](const TextPiece&) { return true; },
                                           [](const TextPiece&) { return std::shared_ptr<void>(); }});
    }
}

bool CompressedSource::DecodeWholeText(int fd, const TextPieceCalls& calls) {
    auto layout = std::make_shared<CompressedLayout>();
    const bool whole = FirstPass(fd, calls, *layout);
    if (!whole) {
        layout->partial = true;
        layout->damage.clear();
        layout->notice.clear();
    }
    layout_ = std::move(layout);
    positioned_ = false;
    return whole;
}

std::unique_ptr<CompressedSource> CompressedSource::Clone() const { return MakeDecoder(); }

std::int64_t CompressedSource::ReadAt(int fd, std::int64_t offset, void* buffer, std::size_t size,
                                      std::string& error) {
    const CompressedLayout& layout = *layout_;
    if (offset < 0) offset = 0;
    if (offset >= layout.textSize || size == 0) return 0;
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(size), layout.textSize - offset));
    auto* out = static_cast<unsigned char*>(buffer);
    // The nearest point at or before the offset; going on from the cursor is cheaper when it
    // lies between that point and the offset.
    auto after =
        std::upper_bound(layout.points.begin(), layout.points.end(), offset,
                         [](std::int64_t at, const AccessPoint& p) { return at < p.textOffset; });
    const AccessPoint& point = *std::prev(after);
    if (!positioned_ || cursor_ > offset || cursor_ < point.textOffset) {
        positioned_ = false;
        if (!Restart(fd, point, error)) return -1;
        positioned_ = true;
        cursor_ = point.textOffset;
    }
    positioned_ = false;  // until the decoding below succeeds
    // Text passed over on the way, in steps that report progress when there is much of it.
    const std::int64_t from = cursor_;
    const bool reporting = longRead_ && offset - from > kLongRead;
    while (cursor_ < offset) {
        const std::int64_t n = reporting ? std::min(kLongReadStep, offset - cursor_) : offset - cursor_;
        if (!Produce(fd, nullptr, static_cast<std::size_t>(n), error)) return -1;
        cursor_ += n;
        if (reporting && !longRead_(cursor_ - from, offset - from)) {
            positioned_ = true;  // a read asked again goes on from here
            error = path_ + ": reading was stopped before the game was reached";
            return -1;
        }
    }
    if (!Produce(fd, out, wanted, error)) return -1;
    cursor_ = offset + static_cast<std::int64_t>(wanted);
    positioned_ = true;
    return static_cast<std::int64_t>(wanted);
}

}  // namespace platform
