// gzip files: deflate data can only be decoded from its start, unless the decoder is given
// the 32 KiB of text before a block boundary. The opening pass keeps such access points every
// few MiB of text; their count is bounded (when too many, every other one is dropped and the
// spacing doubled), and so is their memory, however large the file.
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/compressed_source.h"
#include "platform/io_util.h"

namespace platform {

namespace {

constexpr std::size_t kInputChunk = 256 * 1024;
constexpr std::size_t kOutputChunk = 256 * 1024;
constexpr std::size_t kWindow = 32 * 1024;
constexpr std::int64_t kFirstSpacing = 4 << 20;
constexpr std::size_t kMostPoints = 512;  // at most 16 MiB of windows

constexpr int kGzipBits = 15 + 16;  // a gzip header and trailer around the deflate data
constexpr int kRawBits = -15;       // deflate data alone

// Inflates the file from a packed position on, as gzip members or as raw deflate data
// continuing inside a member. Members that follow one another decode as one text.
class GzipDecoder {
  public:
    GzipDecoder() : input_(kInputChunk) {}
    ~GzipDecoder() {
        if (initialised_) inflateEnd(&stream_);
    }
    GzipDecoder(const GzipDecoder&) = delete;
    GzipDecoder& operator=(const GzipDecoder&) = delete;

    bool Start(int fd, const AccessPoint& point, std::string& fault) {
        if (initialised_) inflateEnd(&stream_);
        stream_ = z_stream{};
        raw_ = !point.streamStart;
        betweenMembers_ = false;
        if (inflateInit2(&stream_, raw_ ? kRawBits : kGzipBits) != Z_OK) {
            fault = "out of memory";
            return false;
        }
        initialised_ = true;
        next_ = point.packedOffset;
        fileEnd_ = FileSize(fd);
        if (point.bits > 0) {
            unsigned char byte = 0;
            if (PreadFull(fd, &byte, 1, static_cast<off_t>(point.packedOffset - 1)) != 1) {
                fault = "read error";
                return false;
            }
            inflatePrime(&stream_, point.bits, byte >> (8 - point.bits));
        }
        if (!point.window.empty()) {
            inflateSetDictionary(&stream_, point.window.data(),
                                 static_cast<uInt>(point.window.size()));
        }
        return true;
    }

    // Inflates up to `size` bytes into `out`, or, with `out` null, into a scratch buffer;
    // with `boundary`, returns after every deflate block boundary it passes. `produced` says
    // how many; returns false on a fault, `ended` set at the end of the gzip data.
    bool Inflate(int fd, unsigned char* out, std::size_t size, bool boundary, std::size_t& produced,
                 bool& ended, std::string& fault) {
        produced = 0;
        ended = false;
        while (produced < size) {
            if (stream_.avail_in == 0 && !Refill(fd, fault)) return false;
            if (stream_.avail_in == 0) {
                if (!betweenMembers_) {
                    fault = "the file ends inside the compressed data (it is truncated)";
                    return false;
                }
                ended = true;
                return true;
            }
            if (betweenMembers_) {
                // More bytes after a member: another member, or something that is not gzip.
                if (stream_.next_in[0] != 0x1F ||
                    (stream_.avail_in > 1 && stream_.next_in[1] != 0x8B)) {
                    fault = "byte " + std::to_string(PackedPosition() + 1) +
                            " of the file, after the end of the gzip data, is not gzip data";
                    return false;
                }
                if (inflateReset2(&stream_, kGzipBits) != Z_OK) {
                    fault = "out of memory";
                    return false;
                }
                raw_ = false;
                betweenMembers_ = false;
            }
            stream_.next_out = out ? out + produced : scratch_;
            stream_.avail_out = static_cast<uInt>(std::min(size - produced, kOutputChunk));
            const uInt room = stream_.avail_out;
            const int status = inflate(&stream_, boundary ? Z_BLOCK : Z_NO_FLUSH);
            const std::size_t made = room - stream_.avail_out;
            produced += made;
            if (status == Z_STREAM_END) {
                if (raw_ && !SkipTrailer(fd, fault)) return false;
                betweenMembers_ = true;
            } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
                fault = std::string("the compressed data is corrupt (") +
                        (stream_.msg ? stream_.msg : "bad data") + ")";
                return false;
            } else if (status == Z_MEM_ERROR) {
                fault = "out of memory";
                return false;
            }
            if (boundary && made > 0) return true;
            if (boundary && (stream_.data_type & 128)) return true;
        }
        return true;
    }

    // After an Inflate with `boundary`: whether it stopped at a block boundary that is not
    // the end of the data, where an access point may be kept.
    bool AtBlockBoundary() const {
        return !betweenMembers_ && (stream_.data_type & 128) && !(stream_.data_type & 64);
    }
    int PendingBits() const { return stream_.data_type & 7; }
    std::int64_t PackedPosition() const { return next_ - stream_.avail_in; }

  private:
    static std::int64_t FileSize(int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? st.st_size : 0;
    }
    bool Refill(int fd, std::string& fault) {
        if (next_ >= fileEnd_) return true;
        const std::int64_t got =
            PreadFull(fd, input_.data(), kInputChunk, static_cast<off_t>(next_));
        if (got < 0) {
            fault = "read error";
            return false;
        }
        next_ += got;
        stream_.next_in = input_.data();
        stream_.avail_in = static_cast<uInt>(got);
        return true;
    }
    // Raw deflate data ends before the member's CRC and length, which are passed over.
    bool SkipTrailer(int fd, std::string& fault) {
        for (int left = 8; left > 0;) {
            if (stream_.avail_in == 0 && (!Refill(fd, fault) || stream_.avail_in == 0)) {
                fault = "the file ends inside a gzip trailer (it is truncated)";
                return false;
            }
            const uInt n = std::min<uInt>(stream_.avail_in, static_cast<uInt>(left));
            stream_.next_in += n;
            stream_.avail_in -= n;
            left -= static_cast<int>(n);
        }
        return true;
    }

    z_stream stream_{};
    bool initialised_ = false;
    bool raw_ = false;
    bool betweenMembers_ = false;
    std::vector<unsigned char> input_;
    unsigned char scratch_[kOutputChunk];
    std::int64_t next_ = 0, fileEnd_ = 0;
};

// The last 32 KiB of the text decoded so far.
class TextWindow {
  public:
    void Add(const unsigned char* bytes, std::size_t n) {
        if (n >= kWindow) {
            text_.assign(bytes + n - kWindow, bytes + n);
            return;
        }
        text_.insert(text_.end(), bytes, bytes + n);
        if (text_.size() > kWindow) text_.erase(text_.begin(), text_.end() - kWindow);
    }
    const std::vector<unsigned char>& Text() const { return text_; }

  private:
    std::vector<unsigned char> text_;
};

class GzipSource : public CompressedSource {
  public:
    GzipSource(std::shared_ptr<const CompressedLayout> layout, std::string path)
        : CompressedSource(std::move(layout), std::move(path)) {}

    std::unique_ptr<CompressedSource> MakeDecoder() const override {
        return std::make_unique<GzipSource>(layout_, path_);
    }

    bool Restart(int fd, const AccessPoint& point, std::string& error) override {
        std::string fault;
        if (!decoder_) decoder_ = std::make_unique<GzipDecoder>();
        if (decoder_->Start(fd, point, fault)) return true;
        error = path_ + ": " + fault;
        return false;
    }
    bool Produce(int fd, unsigned char* out, std::size_t size, std::string& error) override {
        std::size_t produced = 0;
        bool ended = false;
        std::string fault;
        // The text before a fault decoded whole counts, as in the opening pass.
        decoder_->Inflate(fd, out, size, false, produced, ended, fault);
        if (produced == size) return true;
        error = path_ + ": " + (fault.empty() ? "the compressed text ended early" : fault);
        return false;
    }

    // The inflate state with its 32 KiB window, besides the decoder's own buffers.
    std::int64_t DecoderBytes() const override {
        return static_cast<std::int64_t>(sizeof(GzipDecoder) + kInputChunk + (48 << 10));
    }

  protected:
    // Inflates the whole file on one thread (deflate data has no independent parts), handing
    // the text on in large pieces and keeping an access point every few MiB.
    bool FirstPass(int fd, const TextPieceCalls& calls, CompressedLayout& layout) override {
        layout.kind = Compression::Gzip;
        layout.points.push_back(AccessPoint{});
        GzipDecoder decoder;
        std::string fault;
        if (!decoder.Start(fd, layout.points.front(), fault)) {
            layout.damage = path_ + ": " + fault;
            return true;
        }
        struct stat st {};
        const std::int64_t packedSize = ::fstat(fd, &st) == 0 ? st.st_size : 0;
        std::vector<unsigned char> piece(kPiece);
        std::size_t filled = 0;
        TextWindow window;
        std::int64_t spacing = kFirstSpacing;
        for (;;) {
            std::size_t produced = 0;
            bool ended = false;
            const bool ok = decoder.Inflate(fd, piece.data() + filled, piece.size() - filled, true,
                                            produced, ended, fault);
            window.Add(piece.data() + filled, produced);
            filled += produced;
            layout.textSize += static_cast<std::int64_t>(produced);
            const bool last = !ok || ended;
            if ((last || filled == piece.size()) && filled > 0) {
                if (!HandOver(calls, TextPiece{piece.data(), filled, decoder.PackedPosition(), packedSize, {}}))
                    return false;
                filled = 0;
            }
            if (last) break;
            if (decoder.AtBlockBoundary() &&
                layout.textSize - layout.points.back().textOffset >= spacing) {
                layout.points.push_back(AccessPoint{layout.textSize, decoder.PackedPosition(),
                                                    decoder.PendingBits(), false, window.Text()});
                if (layout.points.size() > kMostPoints) {
                    // Keep the first and every other one after it.
                    std::vector<AccessPoint> kept;
                    for (std::size_t i = 0; i < layout.points.size(); i += 2)
                        kept.push_back(std::move(layout.points[i]));
                    layout.points = std::move(kept);
                    spacing *= 2;
                }
            }
        }
        if (!fault.empty()) layout.damage = path_ + ": " + fault;
        return true;
    }

  private:
    static constexpr std::size_t kPiece = 4 << 20;  // text handed on at a time
    // Made when first needed: a handle that only answers questions about the layout never
    // reads.
    std::unique_ptr<GzipDecoder> decoder_;
};

}  // namespace

std::unique_ptr<CompressedSource> OpenGzipSource(int fd, const std::string& path,
                                                 std::string& error) {
    // Nothing to read when the first byte of text does not decode.
    GzipDecoder probe;
    std::string fault;
    unsigned char first = 0;
    std::size_t produced = 0;
    bool ended = false;
    if (!probe.Start(fd, AccessPoint{}, fault) ||
        (!probe.Inflate(fd, &first, 1, false, produced, ended, fault) && produced == 0)) {
        error = path + ": " + fault;
        return nullptr;
    }
    return std::make_unique<GzipSource>(nullptr, path);
}

}  // namespace platform
