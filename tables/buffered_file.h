#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vandrolik {

// Writes all n bytes to fd, repeating short and interrupted writes.
// Returns 0, or the errno of the write that failed.
[[nodiscard]] int writeAll(int fd, const char* bytes, std::size_t n);

// An output buffer in front of a file descriptor that it does not own, of
// 8192 bytes unless given another capacity.  Bytes are passed on when the
// buffer is full and when flush() is called.  A buffer whose write fails is
// dropped, not retried: the error is returned once and the buffer starts
// empty again.  The buffer's memory is taken when it is created and touched
// only as far as bytes are put into it.
class BufferedFile {
public:
    static constexpr std::size_t defaultCapacity = 8192;

    explicit BufferedFile(std::size_t capacity = defaultCapacity)
        : capacity_(capacity), buffer_(std::make_unique_for_overwrite<char[]>(capacity)) {}

    void attach(int fd) { fd_ = fd; }
    int fd() const { return fd_; }
    std::size_t capacity() const { return capacity_; }

    // Room for n bytes (n <= capacity) at the end of the buffer, written out
    // first when it is too full; commit(n) then keeps them.
    [[nodiscard]] int reserve(std::size_t n, char*& room) {
        if (capacity_ - used_ < n) {
            if (const int error = flush()) return error;
        }
        room = buffer_.get() + used_;
        return 0;
    }
    void commit(std::size_t n) { used_ += n; }
    // The bytes that fit before the buffer must be written out, and where.
    std::size_t room() const { return capacity_ - used_; }
    char* end() const { return buffer_.get() + used_; }

    [[nodiscard]] int append(std::string_view bytes) {
        if (bytes.size() > capacity_) {
            if (const int error = flush()) return error;
            return writeAll(fd_, bytes.data(), bytes.size());
        }
        char* room;
        if (const int error = reserve(bytes.size(), room)) return error;
        std::memcpy(room, bytes.data(), bytes.size());
        commit(bytes.size());
        return 0;
    }

    [[nodiscard]] int flush() {
        const std::size_t n = used_;
        used_ = 0;
        return n == 0 ? 0 : writeAll(fd_, buffer_.get(), n);
    }

private:
    int fd_ = -1;
    std::size_t used_ = 0;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace vandrolik
