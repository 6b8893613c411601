#include "tables/table_channel.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrolik {

namespace {

// Rounds of opening and locking before connect() gives up.  A round is
// repeated only when another run removed the file between this run's open
// and its lock, or created it between two opens; one more round then finds
// the file that bears the name.  A name that leads to a file without a name
// (a link into /proc to a deleted file) never does, and fails after these
// rounds instead of trying for ever.
constexpr int connectRounds = 16;

// Takes a write lock on the whole of a regular file.  Returns no error when
// the lock is held or the file system does not lock (the run then goes on
// without one), OutputError::locked when another process holds a lock on it.
std::error_code lockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end of the file, however far it grows
    while (::fcntl(fd, F_SETLK, &whole) != 0) {
        if (errno == EINTR) continue;
        if (errno == EACCES || errno == EAGAIN) return OutputError::locked;
        return {};
    }
    return {};
}

}  // namespace

TableChannel::TableChannel(int number, int statement, std::size_t bufferSize)
    : number_(number),
      statement_(statement),
      fileName_("fort." + std::to_string(number)),
      out_(bufferSize) {}

TableChannel::~TableChannel() {
    if (out_.fd() >= 0) ::close(out_.fd());
}

int TableChannel::openTable() {
    // Opened without O_CREAT first, so that the channel knows whether it
    // created the file, and can remove it again if the run ends before its
    // first record.
    for (int attempt = 0; attempt < connectRounds; ++attempt) {
        int fd = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            created_ = false;
            return fd;
        }
        if (errno == EINTR) continue;
        if (errno != ENOENT) return -1;
        // Missing.  O_EXCL also refuses a dangling symbolic link; the second
        // time round the file is created where the link leads (and then
        // never removed by this run, since the name is the link's).
        const int exclusive = attempt == 0 ? O_EXCL : 0;
        fd = ::open(fileName_.c_str(), O_RDWR | O_CREAT | exclusive | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created_ = exclusive != 0;
            return fd;
        }
        // Created by someone else in between: open theirs.
        if (errno != EEXIST && errno != EINTR) return -1;
    }
    return -1;  // errno tells the last failure
}

std::error_code TableChannel::connect() {
    if (openFailure_) return openFailure_;
    if (const std::error_code error = out_.allocate()) return error;
    for (int round = 0; round < connectRounds; ++round) {
        const int fd = openTable();
        if (fd < 0) return openFailure_ = lastSystemError();
        struct stat status;
        std::error_code error = ::fstat(fd, &status) == 0 ? std::error_code{} : lastSystemError();
        if (!error && S_ISREG(status.st_mode)) {
            error = lockWholeFile(fd);
            // Locked, but no longer in the folder: another run that had
            // created the file gave it up and removed it after this run had
            // opened it.  The table is the file that now bears the name.
            if (!error && ::fstat(fd, &status) == 0 && status.st_nlink == 0) {
                ::close(fd);
                continue;
            }
        }
        if (error) {
            ::close(fd);
            if (error != OutputError::locked) openFailure_ = error;
            return error;
        }
        out_.attach(fd);
        connected_ = true;
        regularFile_ = S_ISREG(status.st_mode);
        fifo_ = S_ISFIFO(status.st_mode);
        cutPending_ = status.st_size > 0;
        return {};
    }
    // Every round opened a file that no name leads to.
    return openFailure_ = systemError(ENOENT);
}

void TableChannel::setRecordSize(std::size_t n) {
    recordSize_ = n;
    if (fifo_) out_.writeInPiecesOf(std::max<std::size_t>(PIPE_BUF / n, 1) * n);
}

void TableChannel::removeIfCreatedAndUnwritten() {
    if (!created_ || recordSize_ != 0) return;
    // Removed while still locked, so no other run can have begun to write it;
    // and only if the name still leads to this file.
    struct stat mine, named;
    if (::fstat(out_.fd(), &mine) == 0 && ::stat(fileName_.c_str(), &named) == 0
        && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
        (void)::unlink(fileName_.c_str());
    }
}

std::error_code TableChannel::checkStillNamed() const {
    if (!regularFile_ || recordSize_ == 0) return {};
    struct stat mine, named;
    if (::fstat(out_.fd(), &mine) != 0) return lastSystemError();
    if (::stat(fileName_.c_str(), &named) != 0) {
        return errno == ENOENT ? make_error_code(OutputError::deletedDuringRun) : lastSystemError();
    }
    if (mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) {
        return OutputError::replacedDuringRun;
    }
    return {};
}

std::error_code TableChannel::cutAfterFirstRecord() {
    cutPending_ = false;
    if (const std::error_code error = out_.flush()) return cutBackOnFailure(error);
    const off_t end = ::lseek(out_.fd(), 0, SEEK_CUR);
    if (end < 0) return lastSystemError();
    return ::ftruncate(out_.fd(), end) == 0 ? std::error_code{} : lastSystemError();
}

void TableChannel::cutBack() {
    if (!regularFile_ || recordSize_ == 0) return;
    // The run writes its records from the start of the file, so the offset
    // counts the bytes that reached it.  Whatever follows the last whole
    // record, part of a record or old content not yet cut, goes.
    const off_t reached = ::lseek(out_.fd(), 0, SEEK_CUR);
    if (reached >= 0) {
        const auto size = static_cast<off_t>(recordSize_);
        // Best effort: the run is already reporting the failure that brought
        // it here, and a failed cut changes nothing in that report.
        const int cut = ::ftruncate(out_.fd(), reached / size * size);
        static_cast<void>(cut);
    }
}

std::error_code TableChannel::flush() {
    return out_.fd() < 0 ? std::error_code{} : cutBackOnFailure(out_.flush());
}

std::error_code TableChannel::close() {
    if (out_.fd() < 0) return {};
    std::error_code error = flush();
    removeIfCreatedAndUnwritten();
    if (!error) error = checkStillNamed();
    if (::close(out_.fd()) != 0 && !error) error = lastSystemError();
    out_.attach(-1);
    return error;
}

}  // namespace vandrolik
