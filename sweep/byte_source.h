#pragma once

#include <cstddef>
#include <string_view>

namespace vandrolik {

// Where the answers come from, one byte at a time.  next() returns the byte
// (0..255) or endOfInput once no more bytes are to be had.
class ByteSource {
public:
    static constexpr int endOfInput = -1;
    virtual ~ByteSource() = default;
    virtual int next() = 0;
};

// Bytes held in memory, for tests; consumed() tells how far reading went.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
    int next() override {
        if (position_ == bytes_.size()) return endOfInput;
        return static_cast<unsigned char>(bytes_[position_++]);
    }
    std::size_t consumed() const { return position_; }
    std::string_view rest() const { return bytes_.substr(position_); }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// A file descriptor read with one read(2) per byte, so that an answer never
// takes bytes that belong to whatever reads the descriptor after it.  A read
// interrupted by a signal is repeated; an error counts as the end of input.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(int fd) : fd_(fd) {}
    int next() override;

private:
    int fd_;
};

}  // namespace vandrolik
