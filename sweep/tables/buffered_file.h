#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vandrolik {

// Writes all n bytes to fd, repeating short and interrupted writes.
// Returns 0, or the errno of the write that failed.
[[nodiscard]] int writeAll(int fd, const char* bytes, std::size_t n);

// An 8192-byte output buffer in front of a file descriptor that it does not
// own.  Bytes are passed on when the buffer is full and when flush() is
// called.  A buffer whose write fails is dropped, not retried: the error is
// returned once and the buffer starts empty again.
class BufferedFile {
public:
    static constexpr std::size_t capacity = 8192;

    void attach(int fd) { fd_ = fd; }
    int fd() const { return fd_; }

    // Room for n bytes (n <= capacity) at the end of the buffer, written out
    // first when it is too full; commit(n) then keeps them.
    [[nodiscard]] int reserve(std::size_t n, char*& room) {
        if (capacity - used_ < n) {
            if (const int error = flush()) return error;
        }
        room = buffer_.data() + used_;
        return 0;
    }
    void commit(std::size_t n) { used_ += n; }

    [[nodiscard]] int append(std::string_view bytes) {
        if (bytes.size() > capacity) {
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
        return n == 0 ? 0 : writeAll(fd_, buffer_.data(), n);
    }

private:
    int fd_ = -1;
    std::size_t used_ = 0;
    std::array<char, capacity> buffer_;
};

}  // namespace vandrolik
