#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

namespace vandrolik {

// Writes all n bytes to fd, at most piece bytes per write (0: all at once),
// repeating short writes.  A write interrupted by a signal is not repeated:
// the handlers that let a signal interrupt a write are those of the signals
// that end a run, and the bytes not yet written are then given up.  Returns
// the error of the write that failed, or no error.
[[nodiscard]] std::error_code writeAll(int fd, const char* bytes, std::size_t n,
                                       std::size_t piece = 0);

// An output buffer in front of a file descriptor that it does not own, of
// 8192 bytes unless given another capacity.  Bytes are passed on when the
// buffer is full and when flush() is called.  A buffer whose write fails is
// dropped, not retried: the error is returned once and the buffer starts
// empty again.  The buffer's memory is taken when the first byte is put into
// it (or by allocate()), so an output that receives nothing costs none, and
// it is touched only as far as bytes are put into it.
class BufferedFile {
public:
    static constexpr std::size_t defaultCapacity = 8192;

    explicit BufferedFile(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

    void attach(int fd) { fd_ = fd; }
    int fd() const { return fd_; }
    std::size_t capacity() const { return capacity_; }
    // From now on the bytes go out at most piece bytes per write (0: all at once).
    void writeInPiecesOf(std::size_t piece) { piece_ = piece; }

    // Takes the buffer's memory if it is not yet taken: no error, or ENOMEM.
    [[nodiscard]] std::error_code allocate();

    // Room for n bytes (n <= capacity) at the end of the buffer, written out
    // first when it is too full; commit(n) then keeps them.
    [[nodiscard]] std::error_code reserve(std::size_t n, char*& room) {
        if (!buffer_) {
            if (const std::error_code error = allocate()) return error;
        }
        if (capacity_ - used_ < n) {
            if (const std::error_code error = flush()) return error;
        }
        room = buffer_.get() + used_;
        return {};
    }
    void commit(std::size_t n) { used_ += n; }
    // The bytes that fit before the buffer must be written out, and where
    // (none before the buffer's memory is taken).
    std::size_t room() const { return buffer_ ? capacity_ - used_ : 0; }
    char* end() const { return buffer_.get() + used_; }

    [[nodiscard]] std::error_code append(std::string_view bytes) {
        if (bytes.size() > capacity_) {
            if (const std::error_code error = flush()) return error;
            return writeAll(fd_, bytes.data(), bytes.size(), piece_);
        }
        char* room = nullptr;
        if (const std::error_code error = reserve(bytes.size(), room)) return error;
        std::memcpy(room, bytes.data(), bytes.size());
        commit(bytes.size());
        return {};
    }

    [[nodiscard]] std::error_code flush() {
        const std::size_t n = used_;
        used_ = 0;
        return n == 0 ? std::error_code{} : writeAll(fd_, buffer_.get(), n, piece_);
    }

private:
    // The buffer's memory comes from malloc(), which fails by returning
    // nothing: operator new, even the nothrow one, would have to make an
    // exception, which takes memory of its own.
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    int fd_ = -1;
    std::size_t used_ = 0;
    std::size_t capacity_;
    std::size_t piece_ = 0;
    std::unique_ptr<char[], Free> buffer_;
};

}  // namespace vandrolik
