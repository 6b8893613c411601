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
    // Called when an answer has ended: bytes taken from the outside but not
    // read are given back, so that whatever reads next starts right after
    // the answer.
    virtual void endAnswer() {}
    // The errno of the read that failed, when the source ended with an error
    // rather than at the end of its input; 0 otherwise.
    virtual int readError() const { return 0; }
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

// A file descriptor, read so that an answer never takes bytes that belong to
// whatever reads the descriptor after it.  A pipe or a terminal is read with
// one read(2) per byte.  A regular file is read in blocks, and at the end of
// each answer the file offset is moved back over the bytes not yet read, so
// the descriptor ends up where byte-by-byte reading would have left it, at
// a fraction of the cost for long answers.  A read interrupted by a signal is
// repeated; any other error ends the input, and readError() tells which.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(int fd);
    int next() override {
        if (position_ < filled_) return static_cast<unsigned char>(block_[position_++]);
        return refill();
    }
    void endAnswer() override;
    int readError() const override { return error_; }

private:
    static constexpr std::size_t blockSize = 65536;
    int refill();

    int fd_;
    std::size_t blockLength_;  // 1 for pipes and terminals
    std::size_t position_ = 0, filled_ = 0;
    int error_ = 0;
    char block_[blockSize];
};

}  // namespace vandrolik
