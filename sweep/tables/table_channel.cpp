/*
 * Carries one table's descriptor in out_ from connect() to close(); connect() only marks old
 * content, and the first finishRecord() triggers the cut.
 */
#include "tables/table_channel.h"

#include <cerrno>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace vandrolik {

TableChannel::TableChannel(int number, int statement)
    : number_(number), statement_(statement), fileName_("fort." + std::to_string(number)) {}

TableChannel::~TableChannel() {
    if (out_.fd() >= 0) ::close(out_.fd());
}

int TableChannel::connect() {
    const int fd = ::open(fileName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // Saved first, since ::close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    out_.attach(fd);
    connected_ = true;
    // A new file or a device reports size 0 and skips the cut; ftruncate fails on a device.
    cutPending_ = status.st_size > 0;
    return 0;
}

int TableChannel::cutAfterFirstRecord() {
    cutPending_ = false;
    if (const int error = out_.flush()) return error;
    // The flush moved the offset past the first record, for example to 29 for a level record.
    const off_t end = ::lseek(out_.fd(), 0, SEEK_CUR);
    if (end < 0) return errno;
    return ::ftruncate(out_.fd(), end) == 0 ? 0 : errno;
}

int TableChannel::close() {
    if (out_.fd() < 0) return 0;
    int error = out_.flush();
    // The flush error, being earlier, wins.
    if (::close(out_.fd()) != 0 && error == 0) error = errno;
    out_.attach(-1);
    return error;
}

}  // namespace vandrolik
