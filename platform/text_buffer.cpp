/*
 * Owns one anonymous mapping, swapped for a larger one when a request exceeds its capacity; a move
 * empties the source, so each mapping is released once.
 */
#include "platform/text_buffer.h"

#include <sys/mman.h>

#include <utility>

namespace platform {

TextBuffer::~TextBuffer() { Release(); }

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

bool TextBuffer::Resize(std::size_t n) {
    if (n > capacity_) {
        // Released before mapping, so old and new pages never coexist and a failed mmap leaves the
        // buffer empty.
        Release();
        void* pages = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return false;
        bytes_ = static_cast<unsigned char*>(pages);
        capacity_ = n;
    }
    size_ = n;
    return true;
}

void TextBuffer::Release() {
    // The length is the capacity, since size_ may be smaller: after Resize(100) and Resize(10) it
    // is still 100.
    if (bytes_) ::munmap(bytes_, capacity_);
    bytes_ = nullptr;
    size_ = capacity_ = 0;
}

}  // namespace platform
