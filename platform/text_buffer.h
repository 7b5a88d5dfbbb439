#pragma once
// A large buffer of decoded text, its pages taken straight from the system and given back when
// it is dropped or grows. Buffers of some MiB made and dropped on several threads would
// otherwise stay with the allocator's per-thread arenas, and the memory of the process grow.
// Its bytes are not cleared: whoever fills it writes them.
#include <cstddef>

namespace platform {

class TextBuffer {
  public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;

    // Room for `n` bytes and a size of `n`; the bytes held before are kept only when there was
    // room for them. False when the system has no memory for it (the buffer is then empty).
    bool Resize(std::size_t n);
    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

  private:
    void Release();
    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
