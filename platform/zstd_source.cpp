// zstd files: every frame is an access point. Files from pzstd or other parallel
// compressors have many independent frames, which the opening pass decodes on all usable
// processors at once; a file of one frame can only be read from its start.
#include <sys/stat.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/compressed_source.h"
#include "platform/cpu_count.h"
#include "platform/io_util.h"

namespace platform {

namespace {

constexpr std::size_t kInputChunk = 256 * 1024;
constexpr std::size_t kScratch = 256 * 1024;
// Above this much text, reading a game far into a single frame takes long enough to say why.
constexpr std::int64_t kSlowSingleFrameText = 32 << 20;

std::uint32_t Little32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Frame {
    std::int64_t start = 0, end = 0;  // packed bytes [start, end)
    std::int64_t textSize = 0;        // bytes it decodes to without fault
    std::string fault;                // empty when the whole frame decodes
};

// Finds the frames from their headers and block headers alone, without decoding. A frame cut
// off by the end of the file is kept (its start decodes); anything that is not a frame
// ends the walk with `fault` saying where.
std::vector<Frame> WalkFrames(int fd, std::int64_t fileSize, std::string& fault) {
    std::vector<Frame> frames;
    std::int64_t pos = 0;
    unsigned char head[18];  // the longest frame header
    auto readAt = [&](std::int64_t at, std::size_t n) {
        return PreadFull(fd, head, n, static_cast<off_t>(at));
    };
    while (pos < fileSize) {
        const std::int64_t got = readAt(pos, sizeof head);
        if (got < 4) {
            fault = "it ends inside a frame header";
            return frames;
        }
        const std::uint32_t magic = Little32(head);
        if ((magic & 0xFFFFFFF0u) == ZSTD_MAGIC_SKIPPABLE_START) {
            if (got < 8) {
                fault = "it ends inside a frame header";
                return frames;
            }
            pos += 8 + static_cast<std::int64_t>(Little32(head + 4));
            continue;
        }
        if (magic != ZSTD_MAGICNUMBER) {
            fault = "byte " + std::to_string(pos + 1) + " of the file does not begin a zstd frame";
            return frames;
        }
        // The frame header descriptor gives the sizes of the optional fields after it.
        const unsigned descriptor = got > 4 ? head[4] : 0;
        const bool singleSegment = (descriptor >> 5) & 1;
        const bool checksum = (descriptor >> 2) & 1;
        static constexpr int kDictionaryIdSize[4] = {0, 1, 2, 4};
        static constexpr int kContentSizeSize[4] = {0, 2, 4, 8};
        const int contentSizeSize =
            (descriptor >> 6) == 0 ? (singleSegment ? 1 : 0) : kContentSizeSize[descriptor >> 6];
        const int headerSize =
            5 + (singleSegment ? 0 : 1) + kDictionaryIdSize[descriptor & 3] + contentSizeSize;
        if (got < headerSize) {
            fault = "it ends inside a frame header";
            return frames;
        }
        if (descriptor & 0x08) {  // the reserved bit
            fault = "a frame header is corrupt";
            return frames;
        }
        Frame frame;
        frame.start = pos;
        std::int64_t at = pos + headerSize;
        for (bool last = false; !last;) {
            if (readAt(at, 3) < 3) {
                at = fileSize;  // cut off: decoding tells how much of it is usable
                break;
            }
            const std::uint32_t block = head[0] | (head[1] << 8) | (head[2] << 16);
            last = block & 1;
            const std::uint32_t type = (block >> 1) & 3, size = block >> 3;
            if (type == 3) {
                frame.end = fileSize;
                frames.push_back(frame);
                fault = "a block header is corrupt";
                return frames;
            }
            at += 3 + (type == 1 ? 1 : size);
        }
        if (checksum) at += 4;
        frame.end = std::min(at, fileSize);
        frames.push_back(frame);
        pos = at;
    }
    return frames;
}

// Decodes packed bytes [from, to) of the file as zstd.
class ZstdDecoder {
  public:
    ZstdDecoder() : context_(ZSTD_createDCtx()), input_(kInputChunk) {}
    ~ZstdDecoder() { ZSTD_freeDCtx(context_); }
    ZstdDecoder(const ZstdDecoder&) = delete;
    ZstdDecoder& operator=(const ZstdDecoder&) = delete;

    void Start(std::int64_t from, std::int64_t to) {
        ZSTD_DCtx_reset(context_, ZSTD_reset_session_only);
        next_ = from;
        end_ = to;
        in_ = ZSTD_inBuffer{input_.data(), 0, 0};
        frameOpen_ = false;
    }
    // Decodes into out[0, size) (or, with `out` null, counts) until `size` bytes or the end
    // of the range. `produced` says how many; false on a fault (message in `fault`).
    bool Decode(int fd, unsigned char* out, std::size_t size, std::size_t& produced,
                std::string& fault) {
        produced = 0;
        while (produced < size) {
            if (in_.pos == in_.size) {
                if (next_ >= end_) {
                    if (frameOpen_) fault = "the file ends inside a frame (it is truncated)";
                    return !frameOpen_;
                }
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::int64_t>(kInputChunk, end_ - next_));
                const std::int64_t got =
                    PreadFull(fd, input_.data(), want, static_cast<off_t>(next_));
                if (got <= 0) {
                    fault = got < 0 ? "read error" : "the file became shorter while it was read";
                    return false;
                }
                next_ += got;
                in_ = ZSTD_inBuffer{input_.data(), static_cast<std::size_t>(got), 0};
            }
            unsigned char* target = out ? out + produced : scratch_;
            const std::size_t room = out ? size - produced : std::min(size - produced, kScratch);
            ZSTD_outBuffer output{target, room, 0};
            const std::size_t status = ZSTD_decompressStream(context_, &output, &in_);
            if (ZSTD_isError(status)) {
                fault = std::string("the compressed data is corrupt (") +
                        ZSTD_getErrorName(status) + ")";
                return false;
            }
            frameOpen_ = status != 0;
            produced += output.pos;
            if (output.pos == 0 && in_.pos == in_.size && next_ >= end_ && !frameOpen_) return true;
        }
        return true;
    }

  private:
    ZSTD_DCtx* context_;
    std::vector<unsigned char> input_;
    unsigned char scratch_[kScratch];
    ZSTD_inBuffer in_{};
    std::int64_t next_ = 0, end_ = 0;
    bool frameOpen_ = false;
};

// Decodes a frame whole, counting its text.
void SurveyFrame(int fd, Frame& frame, ZstdDecoder& decoder) {
    decoder.Start(frame.start, frame.end);
    for (;;) {
        std::size_t produced = 0;
        const bool ok = decoder.Decode(fd, nullptr, std::size_t{1} << 30, produced, frame.fault);
        frame.textSize += static_cast<std::int64_t>(produced);
        if (!ok || produced < (std::size_t{1} << 30)) return;
    }
}

class ZstdSource : public CompressedSource {
  public:
    ZstdSource(std::shared_ptr<const CompressedLayout> layout, std::string path,
               std::int64_t packedEnd)
        : CompressedSource(std::move(layout), std::move(path)),
          packedEnd_(packedEnd),
          decoder_(std::make_unique<ZstdDecoder>()) {}

    std::unique_ptr<CompressedSource> MakeDecoder() const override {
        return std::make_unique<ZstdSource>(layout_, path_, packedEnd_);
    }

    bool Restart(int, const AccessPoint& point, std::string&) override {
        decoder_->Start(point.packedOffset, packedEnd_);
        return true;
    }
    bool Produce(int fd, unsigned char* out, std::size_t size, std::string& error) override {
        std::size_t produced = 0;
        std::string fault;
        // The text before a fault decoded whole counts, as in the opening pass.
        decoder_->Decode(fd, out, size, produced, fault);
        if (produced == size) return true;
        error = path_ + ": " + (fault.empty() ? "the compressed text ended early" : fault);
        return false;
    }

    // A piece is whole frames: decoded in one call straight into the text, which serves as
    // the window, so no window of its own is held.
    bool DecodePiece(int fd, std::size_t k, unsigned char* out, std::size_t size,
                     std::string& error) override {
        const std::vector<AccessPoint>& points = layout_->points;
        const std::int64_t from = points[k].packedOffset;
        const std::int64_t to = k + 1 < points.size() ? points[k + 1].packedOffset : packedEnd_;
        const bool last = k + 1 == points.size();
        if (last && !layout_->damage.empty())
            return CompressedSource::DecodePiece(fd, k, out, size, error);
        std::vector<unsigned char> packed(static_cast<std::size_t>(to - from));
        if (PreadFull(fd, packed.data(), packed.size(), static_cast<off_t>(from)) !=
            static_cast<std::int64_t>(packed.size())) {
            error = path_ + ": read error";
            return false;
        }
        if (!single_) single_ = ZSTD_createDCtx();
        const std::size_t made =
            ZSTD_decompressDCtx(single_, out, size, packed.data(), packed.size());
        if (ZSTD_isError(made) || made != size) {
            // Damage inside the piece: decode as far as the opening pass did.
            return CompressedSource::DecodePiece(fd, k, out, size, error);
        }
        return true;
    }
    ~ZstdSource() override { ZSTD_freeDCtx(single_); }

  private:
    ZSTD_DCtx* single_ = nullptr;  // for whole pieces
    std::int64_t packedEnd_;       // the end of the last frame that decodes
    std::unique_ptr<ZstdDecoder> decoder_;
};

}  // namespace

std::unique_ptr<CompressedSource> OpenZstdSource(int fd, const std::string& path,
                                                 std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = path + ": cannot read its size";
        return nullptr;
    }
    std::string walkFault;
    std::vector<Frame> frames = WalkFrames(fd, st.st_size, walkFault);

    // The frames are independent: decode them on every usable processor, in file order.
    // Each decoder holds a frame's window (a few MiB): their number is bounded.
    constexpr int kMostSurveyThreads = 8;
    const int workers = std::max(
        1, std::min({UsableCpuCount(), kMostSurveyThreads, static_cast<int>(frames.size())}));
    std::atomic<std::size_t> nextFrame{0};
    auto work = [&] {
        ZstdDecoder decoder;
        for (std::size_t k; (k = nextFrame.fetch_add(1)) < frames.size();)
            SurveyFrame(fd, frames[k], decoder);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();

    auto layout = std::make_shared<CompressedLayout>();
    layout->kind = Compression::Zstd;
    layout->points.push_back(AccessPoint{});
    std::int64_t packedEnd = 0;
    for (const Frame& frame : frames) {
        if (layout->textSize > 0 || frame.start > 0) {
            if (layout->points.back().textOffset == layout->textSize)
                layout->points.back().packedOffset = frame.start;
            else
                layout->points.push_back(AccessPoint{layout->textSize, frame.start, 0, true, {}});
        }
        layout->textSize += frame.textSize;
        packedEnd = frame.end;
        if (!frame.fault.empty()) {
            walkFault = frame.fault;
            break;
        }
    }
    if (!walkFault.empty()) layout->damage = path + ": " + walkFault;
    if (frames.empty() && !walkFault.empty()) {
        error = layout->damage;
        return nullptr;
    }
    if (frames.size() == 1 && layout->textSize > kSlowSingleFrameText) {
        layout->notice =
            path +
            " is a single zstd frame: each game is read by decompressing from the "
            "start of the file, which may be slow (pzstd makes files that open faster)";
    }
    return std::make_unique<ZstdSource>(std::move(layout), path, packedEnd);
}

}  // namespace platform
