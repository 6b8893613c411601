#include "tables/table_channel.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrolik {

namespace {

// Takes a write lock on the whole of a regular file.  Returns 0 when the lock
// is held or the file system does not lock (the run then goes on without
// one), tableLockedByAnotherRun when another process holds a lock on it.
int lockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end of the file, however far it grows
    while (::fcntl(fd, F_SETLK, &whole) != 0) {
        if (errno == EINTR) continue;
        return errno == EACCES || errno == EAGAIN ? tableLockedByAnotherRun : 0;
    }
    return 0;
}

}  // namespace

std::string_view outputErrorText(int error) {
    if (error == tableLockedByAnotherRun) return "Another run is writing this table (it is locked)";
    return std::strerror(error);
}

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
    for (int attempt = 0;; ++attempt) {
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
}

int TableChannel::connect() {
    if (openFailure_ != 0) return openFailure_;
    for (;;) {
        const int fd = openTable();
        if (fd < 0) return openFailure_ = errno;
        struct stat status;
        int error = ::fstat(fd, &status) == 0 ? 0 : errno;
        if (error == 0 && S_ISREG(status.st_mode)) {
            error = lockWholeFile(fd);
            // Locked, but no longer in the folder: another run that had
            // created the file gave it up and removed it after this run had
            // opened it.  The table is the file that now bears the name.
            if (error == 0 && ::fstat(fd, &status) == 0 && status.st_nlink == 0) {
                ::close(fd);
                continue;
            }
        }
        if (error != 0) {
            ::close(fd);
            if (error != tableLockedByAnotherRun) openFailure_ = error;
            return error;
        }
        out_.attach(fd);
        connected_ = true;
        regularFile_ = S_ISREG(status.st_mode);
        cutPending_ = status.st_size > 0;
        return 0;
    }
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

int TableChannel::cutAfterFirstRecord() {
    cutPending_ = false;
    if (const int error = out_.flush()) return cutBackOnFailure(error);
    const off_t end = ::lseek(out_.fd(), 0, SEEK_CUR);
    if (end < 0) return errno;
    return ::ftruncate(out_.fd(), end) == 0 ? 0 : errno;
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

int TableChannel::flush() { return out_.fd() < 0 ? 0 : cutBackOnFailure(out_.flush()); }

int TableChannel::close() {
    if (out_.fd() < 0) return 0;
    int error = flush();
    removeIfCreatedAndUnwritten();
    if (::close(out_.fd()) != 0 && error == 0) error = errno;
    out_.attach(-1);
    return error;
}

}  // namespace vandrolik
