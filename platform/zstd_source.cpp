// zstd files: every frame is an access point. Files from pzstd or other parallel
// compressors have many independent frames, which the opening pass decodes on all usable
// processors at once; a file of one frame can only be read from its start.
#include <sys/stat.h>
// For ZSTD_d_stableOutBuffer, a decoding parameter passed through the stable interface.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/compressed_source.h"
#include "platform/cpu_count.h"
#include "platform/io_util.h"
#include "platform/text_buffer.h"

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
    std::int64_t textBound = 0;       // the most it can decode to, from its block headers
    std::int64_t textSize = 0;        // bytes it decodes to without fault
    std::size_t windowBytes = 0;      // the window its header asks of the decoder
    std::string fault;                // empty when the whole frame decodes
    bool handedOver = false;          // the first pass gave its text on (all or, when stopped, part)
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
        ZSTD_frameHeader header{};
        if (ZSTD_getFrameHeader(&header, head, static_cast<std::size_t>(got)) == 0)
            frame.windowBytes = static_cast<std::size_t>(
                std::min<unsigned long long>(header.windowSize, 1ull << ZSTD_WINDOWLOG_MAX));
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
            // A raw or a repeated byte block holds `size` bytes of text; a compressed one at
            // most a whole block.
            frame.textBound += type == 2 ? ZSTD_BLOCKSIZE_MAX : size;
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

    // With `wholeOutput`, the next Decode is given the buffer for all the text of the range
    // and the decoder writes straight into it, holding no window of its own.
    void Start(std::int64_t from, std::int64_t to, bool wholeOutput = false) {
        ZSTD_DCtx_reset(context_, ZSTD_reset_session_only);
        ZSTD_DCtx_setParameter(context_, ZSTD_d_stableOutBuffer, wholeOutput ? 1 : 0);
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
            // The same buffer from call to call, the written part in `pos`.
            ZSTD_outBuffer output = out ? ZSTD_outBuffer{out, size, produced}
                                        : ZSTD_outBuffer{scratch_, std::min(size - produced, kScratch), 0};
            const std::size_t before = output.pos;
            const std::size_t status = ZSTD_decompressStream(context_, &output, &in_);
            if (ZSTD_isError(status)) {
                fault = std::string("the compressed data is corrupt (") +
                        ZSTD_getErrorName(status) + ")";
                return false;
            }
            frameOpen_ = status != 0;
            produced += output.pos - before;
            if (output.pos == before && in_.pos == in_.size && next_ >= end_ && !frameOpen_)
                return true;
        }
        return true;
    }

    // The file bytes passed to the decoder so far.
    std::int64_t PackedPosition() const {
        return next_ - static_cast<std::int64_t>(in_.size - in_.pos);
    }

  private:
    ZSTD_DCtx* context_;
    std::vector<unsigned char> input_;
    unsigned char scratch_[kScratch];
    ZSTD_inBuffer in_{};
    std::int64_t next_ = 0, end_ = 0;
    bool frameOpen_ = false;
};

// A frame's decoded text.
struct FrameText {
    TextBuffer bytes;
    std::size_t size = 0;
};

// Decodes frames one after another on one thread, each straight into a buffer for its text.
struct FrameDecoder {
    ZstdDecoder stream;

    // Decodes `frame` whole into `text`; a damaged one up to its damage (said in its fault).
    void Decode(int fd, Frame& frame, FrameText& text) {
        // One byte more than the text can be: a full buffer then means a frame that is not what
        // its block headers say.
        const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(frame.textBound, 0)) + 1;
        text.size = 0;
        if (room > text.bytes.capacity() && !text.bytes.Resize(room)) {
            frame.fault = "there is no memory for the decoded text";
            return;
        }
        stream.Start(frame.start, frame.end, true);
        std::size_t produced = 0;
        if (stream.Decode(fd, text.bytes.data(), room, produced, frame.fault) &&
            frame.fault.empty() && produced == room)
            frame.fault = "a frame holds more text than its blocks allow";
        frame.textSize = static_cast<std::int64_t>(produced);
        text.size = produced;
    }
};

// Frames of at most this much text are decoded whole, several at once; larger ones in pieces.
constexpr std::int64_t kLargestWholeFrame = 12 << 20;
// The decoded frames the first pass holds at once, and the size of its pieces otherwise.
constexpr std::int64_t kFirstPassBudget = 44 << 20;
constexpr std::size_t kFirstPassPiece = 4 << 20;
constexpr int kMostFirstPassThreads = 8;

// Decodes whole frames on helper threads, each into a buffer of its own, as many helpers as the
// budget holds; each frame is worked on by the helper that decoded it, which then goes on to
// the next frame, and what the work made of it is handed over in file order on the calling
// thread (the text itself only to `work`, when there is one). Stops at the first damaged frame.
bool DecodeFramesAtOnce(int fd, std::vector<Frame>& frames, std::int64_t packedSize,
                        const TextPieceCalls& calls) {
    std::int64_t largest = 1;
    for (const Frame& f : frames) largest = std::max(largest, f.textBound);
    const std::int64_t buffers =
        std::clamp<std::int64_t>(kFirstPassBudget / largest, 1, kMostFirstPassThreads);
    // The caller hands over; the helpers decode (none on a single processor, or without work
    // that takes what the caller needs from the text).
    const int helpers = !calls.work ? 0
                                    : static_cast<int>(std::min<std::int64_t>(
                                          {UsableCpuCount() - 1, buffers,
                                           static_cast<std::int64_t>(frames.size())}));
    if (helpers <= 0) {
        FrameDecoder decoder;
        FrameText text;
        for (Frame& frame : frames) {
            decoder.Decode(fd, frame, text);
            frame.handedOver = true;
            if (text.size > 0 &&
                !HandOver(calls, TextPiece{text.bytes.data(), text.size, frame.end, packedSize, {}}))
                return false;
            if (!frame.fault.empty()) break;
        }
        return true;
    }

    // Frames decoded and worked on, not yet handed over: a few for each helper.
    const std::size_t ahead = 4 * static_cast<std::size_t>(helpers);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> ready(ahead, 0);
    std::vector<std::shared_ptr<void>> prepared(ahead);
    std::size_t next = 0, handed = 0;
    bool stop = false;
    auto work = [&] {
        FrameDecoder decoder;
        FrameText text;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || next >= frames.size() || next < handed + ahead; });
            if (stop || next >= frames.size()) return;
            const std::size_t k = next++;
            lock.unlock();
            decoder.Decode(fd, frames[k], text);
            std::shared_ptr<void> made;
            if (text.size > 0)
                made = calls.work(TextPiece{text.bytes.data(), text.size, frames[k].end, packedSize, {}});
            lock.lock();
            prepared[k % ahead] = std::move(made);
            ready[k % ahead] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
    bool whole = true;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        std::shared_ptr<void> made;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return ready[k % ahead] != 0; });
            made = std::move(prepared[k % ahead]);
        }
        frames[k].handedOver = true;
        const std::size_t size = static_cast<std::size_t>(frames[k].textSize);
        if (size > 0 &&
            !calls.consume(TextPiece{nullptr, size, frames[k].end, packedSize, std::move(made)}))
            whole = false;
        const bool last = !whole || !frames[k].fault.empty();
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready[k % ahead] = 0;
            ++handed;
            if (last) stop = true;
        }
        changed.notify_all();
        if (last) break;
    }
    for (std::thread& t : threads) t.join();
    return whole;
}

// Decodes the frames one after the other in pieces, for frames too large to hold whole.
bool DecodeFramesInTurn(int fd, std::vector<Frame>& frames, std::int64_t packedSize,
                        const TextPieceCalls& calls) {
    ZstdDecoder decoder;
    std::vector<unsigned char> piece(kFirstPassPiece);
    for (Frame& frame : frames) {
        decoder.Start(frame.start, frame.end);
        frame.handedOver = true;
        for (;;) {
            std::size_t produced = 0;
            const bool ok = decoder.Decode(fd, piece.data(), piece.size(), produced, frame.fault);
            frame.textSize += static_cast<std::int64_t>(produced);
            if (produced > 0 &&
                !HandOver(calls, TextPiece{piece.data(), produced, decoder.PackedPosition(), packedSize, {}}))
                return false;
            if (!ok) return true;
            if (produced < piece.size()) break;
        }
    }
    return true;
}

class ZstdSource : public CompressedSource {
  public:
    ZstdSource(std::shared_ptr<const CompressedLayout> layout, std::string path,
               std::int64_t packedEnd, std::size_t windowBytes, std::vector<Frame> frames = {},
               std::string walkFault = {}, std::int64_t fileSize = 0)
        : CompressedSource(std::move(layout), std::move(path)),
          packedEnd_(packedEnd),
          windowBytes_(windowBytes),
          frames_(std::move(frames)),
          walkFault_(std::move(walkFault)),
          fileSize_(fileSize) {}

    std::unique_ptr<CompressedSource> MakeDecoder() const override {
        return std::make_unique<ZstdSource>(layout_, path_, packedEnd_, windowBytes_);
    }

    bool Restart(int, const AccessPoint& point, std::string&) override {
        if (!decoder_) decoder_ = std::make_unique<ZstdDecoder>();
        decoder_->Start(point.packedOffset, packedEnd_);
        return true;
    }
    bool Produce(int fd, unsigned char* out, std::size_t size, std::string& error) override {
        std::size_t produced = 0;
        std::string fault;
        // The text before a fault decoded whole counts, as in the first pass.
        decoder_->Decode(fd, out, size, produced, fault);
        if (produced == size) return true;
        error = path_ + ": " + (fault.empty() ? "the compressed text ended early" : fault);
        return false;
    }

    std::int64_t DecoderBytes() const override {
        return static_cast<std::int64_t>(ZSTD_estimateDStreamSize(windowBytes_) +
                                         sizeof(ZstdDecoder) + kInputChunk);
    }

  protected:
    bool FirstPass(int fd, const TextPieceCalls& calls, CompressedLayout& layout) override {
        bool atOnce = frames_.size() > 1;
        for (const Frame& f : frames_) atOnce = atOnce && f.textBound <= kLargestWholeFrame;
        for (Frame& f : frames_) f.textSize = 0, f.fault.clear(), f.handedOver = false;
        const bool whole = atOnce ? DecodeFramesAtOnce(fd, frames_, fileSize_, calls)
                                  : DecodeFramesInTurn(fd, frames_, fileSize_, calls);
        layout.kind = Compression::Zstd;
        layout.points.push_back(AccessPoint{});
        std::string fault = walkFault_;
        for (const Frame& frame : frames_) {
            if (!frame.handedOver) break;
            if (layout.textSize > 0 || frame.start > 0) {
                if (layout.points.back().textOffset == layout.textSize)
                    layout.points.back().packedOffset = frame.start;
                else
                    layout.points.push_back(AccessPoint{layout.textSize, frame.start, 0, true, {}});
            }
            layout.textSize += frame.textSize;
            packedEnd_ = frame.end;
            if (!frame.fault.empty()) {
                fault = frame.fault;
                break;
            }
        }
        if (!fault.empty()) layout.damage = path_ + ": " + fault;
        if (frames_.size() == 1 && layout.textSize > kSlowSingleFrameText) {
            layout.notice =
                path_ +
                " is a single zstd frame, with no access points: each game is read by "
                "decompressing from the start of the file, which may be slow (pzstd makes "
                "files that open faster)";
        }
        return whole;
    }

  private:
    std::int64_t packedEnd_;       // the end of the last frame that decodes
    std::size_t windowBytes_;      // the largest window a frame asks of its decoder
    std::vector<Frame> frames_;    // for the first pass
    std::string walkFault_;        // what ended the walk over the frame headers early
    std::int64_t fileSize_;
    // Made when first needed: a handle that only answers questions about the layout never
    // reads.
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
    if (frames.empty() && !walkFault.empty()) {
        error = path + ": " + walkFault;
        return nullptr;
    }
    // Nothing to read when the first frame holding text fails at once.
    for (const Frame& frame : frames) {
        ZstdDecoder probe;
        probe.Start(frame.start, frame.end);
        unsigned char first = 0;
        std::size_t produced = 0;
        std::string fault;
        const bool ok = probe.Decode(fd, &first, 1, produced, fault);
        if (produced > 0) break;
        if (!ok) {
            error = path + ": " + fault;
            return nullptr;
        }
    }
    const std::int64_t packedEnd = frames.empty() ? 0 : frames.back().end;
    std::size_t window = 0;
    for (const Frame& frame : frames) window = std::max(window, frame.windowBytes);
    return std::make_unique<ZstdSource>(nullptr, path, packedEnd, window, std::move(frames),
                                        std::move(walkFault), st.st_size);
}

}  // namespace platform
