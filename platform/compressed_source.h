#pragma once
// The text of a zstd or gzip file, read at positions of the unpacked text without unpacking
// the file to disk.
//
// Opening a file decodes only its first bytes. The first pass through the text (the indexing
// pass, handed each piece as it is decoded, or, when something else asks first, a pass that
// only decodes) learns the length of the text, finds where the data is damaged, and notes
// access points, places where decoding can start again (each zstd frame; for gzip a deflate
// block boundary every few MiB with the 32 KiB of text before it). A read then decodes from
// the nearest access point at or before the position asked for, or goes on from where the
// previous read ended. Each handle decodes on its own: a reader going forward through the
// text decodes it once, holding only the decoder's window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_pieces.h"

namespace platform {

enum class Compression { None, Zstd, Gzip };

// The compression the first bytes of a file show (its magic number), whatever its name.
Compression CompressionOf(const unsigned char* head, std::size_t size);
const char* CompressionName(Compression kind);

// A place where decoding can start.
struct AccessPoint {
    std::int64_t textOffset = 0;    // 0-based position in the unpacked text
    std::int64_t packedOffset = 0;  // 0-based position in the file of the first whole byte
    int bits = 0;                   // gzip: bits of the byte before packedOffset still to decode
    bool streamStart = true;        // a zstd frame or a gzip member starts here
    std::vector<unsigned char> window;  // gzip: the text before the point (up to 32 KiB)
};

// What the opening pass learned; shared by every handle on the file.
struct CompressedLayout {
    Compression kind = Compression::None;
    std::int64_t textSize = 0;        // bytes of text that decode without fault
    std::vector<AccessPoint> points;  // ascending textOffset, the first at 0
    std::string damage;               // empty, or why the text ends before the file does
    std::string notice;               // empty, or what the user should know once
    bool partial = false;             // the first pass was stopped: the text ends early
};

// Called while a read decodes far ahead of what it returns, with the text decoded and the
// text to decode; returning false stops the read (it then fails, saying so).
using LongReadProgressFn = std::function<bool(std::int64_t done, std::int64_t total)>;


class CompressedSource {
  public:
    virtual ~CompressedSource();

    // Looks at the file open as `fd` and decodes its first bytes. Null only when nothing can
    // be read at all (message in `error`); damage further on is found by the first pass.
    static std::unique_ptr<CompressedSource> Open(int fd, const std::string& path, Compression kind,
                                                  std::string& error);

    // Whether the first pass has run (the layout below is then there).
    bool LayoutKnown() const { return layout_ != nullptr; }
    // Runs the first pass, decoding only, unless it has run.
    void EnsureLayout(int fd);
    // The first pass: decodes the text once from its start, handing every piece over in file
    // order (independent zstd frames are decoded, and worked on, on several threads at once),
    // and learns the layout. False when `consume` stopped it; the layout then ends there.
    bool DecodeWholeText(int fd, const TextPieceCalls& calls);

    const CompressedLayout& Layout() const { return *layout_; }
    const std::shared_ptr<const CompressedLayout>& SharedLayout() const { return layout_; }
    // A handle of its own (for another thread) on the same layout; the layout must be known.
    std::unique_ptr<CompressedSource> Clone() const;

    // Reads up to `size` bytes of text at 0-based `offset`; fewer only at the text's end.
    // Returns the count, or -1 (message in `error`). A read that starts where the previous
    // one ended goes on decoding from there.
    std::int64_t ReadAt(int fd, std::int64_t offset, void* buffer, std::size_t size,
                        std::string& error);

    // Reads that decode much text before what they return report to `progress` (empty:
    // they do not).
    void SetLongReadProgress(LongReadProgressFn progress) { longRead_ = std::move(progress); }

    // The decoding itself: starts at `point`, then decodes the next `size` bytes of text into
    // `out` (nullptr: discards them).
    virtual bool Restart(int fd, const AccessPoint& point, std::string& error) = 0;
    virtual bool Produce(int fd, unsigned char* out, std::size_t size, std::string& error) = 0;
    // About the memory one handle's decoder holds while it reads forward (its window and
    // buffers), for callers that decide how many to run at once.
    virtual std::int64_t DecoderBytes() const = 0;

  protected:
    CompressedSource(std::shared_ptr<const CompressedLayout> layout, std::string path)
        : layout_(std::move(layout)), path_(std::move(path)) {}
    // A fresh decoder on the same layout.
    virtual std::unique_ptr<CompressedSource> MakeDecoder() const = 0;
    // The first pass of the kind: fills `layout` (kind, text size, points, damage, notice).
    // False when `consume` stopped it (the layout then covers the pieces handed over).
    virtual bool FirstPass(int fd, const TextPieceCalls& calls, CompressedLayout& layout) = 0;

    std::shared_ptr<const CompressedLayout> layout_;
    std::string path_;

  private:
    LongReadProgressFn longRead_;
    bool positioned_ = false;
    std::int64_t cursor_ = 0;  // text offset the decoder has reached
};

// The two kinds, made by CompressedSource::Open.
std::unique_ptr<CompressedSource> OpenZstdSource(int fd, const std::string& path,
                                                 std::string& error);
std::unique_ptr<CompressedSource> OpenGzipSource(int fd, const std::string& path,
                                                 std::string& error);

}  // namespace platform
