#include "output/output_file.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/output_signals.h"

namespace vandrolik {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary name beside target: hidden, and short enough for any name
// the folder can hold (a name of up to 255 bytes keeps its first 200).
std::string temporaryPattern(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name.substr(0, 200) + ".XXXXXX";
}

std::error_code systemError(int error) { return {error, std::generic_category()}; }

}  // namespace

std::error_code followLinks(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat s {};
        if (::lstat(at.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) {
            target = at;
            return {};
        }
        if (hops == 40) return systemError(ELOOP);
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) return systemError(errno);
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the folder that holds it.
        if (link.front() == '/' || at.find('/') == std::string::npos) {
            at = link;
        } else {
            at = folderOf(at);
            at += '/';
            at += link;
        }
    }
}

OutputFile::~OutputFile() { discard(); }

std::error_code OutputFile::open(const std::string& path) {
    discard();
    name_ = path;
    written_ = 0;
    if (path.empty() || path == "-") {
        name_ = "standard output";
        fd_ = STDOUT_FILENO;
        return {};
    }
    if (const std::error_code error = followLinks(path, target_)) return error;
    struct stat s {};
    const bool exists = ::stat(target_.c_str(), &s) == 0;
    if (exists && S_ISDIR(s.st_mode)) return systemError(EISDIR);
    if (exists && !S_ISREG(s.st_mode)) {
        // A device, a FIFO or a socket: written in place.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return systemError(errno);
        ownsFd_ = true;
        return {};
    }
    std::string temporary = temporaryPattern(target_);
    fd_ = createRegisteredTemporary(temporary);
    if (fd_ < 0) return systemError(errno);
    ownsFd_ = true;
    temporary_ = temporary;
    // mkstemp makes the file readable by its owner alone; it takes the old
    // file's bits and owner, or those of any new file.
    if (exists) {
        // The owner and group are kept where the system allows it (for root,
        // or a group the user is in); otherwise the file becomes the user's,
        // as any file the user writes anew.
        if (::fchown(fd_, s.st_uid, s.st_gid) != 0) {
            [[maybe_unused]] const int groupKept = ::fchown(fd_, static_cast<uid_t>(-1), s.st_gid);
        }
        if (::fchmod(fd_, s.st_mode & 07777) != 0) return fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0) return fail(errno);
    }
    return {};
}

void OutputFile::discard() {
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    ownsFd_ = false;
    fd_ = -1;
    if (!temporary_.empty()) removeRegisteredTemporary(temporary_);
    temporary_.clear();
}

std::error_code OutputFile::fail(int error) {
    discard();
    return systemError(error);
}

std::error_code OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) return systemError(EBADF);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write that takes nothing without an error would repeat forever.
        if (n == 0) return fail(ENOSPC);
        written_ += static_cast<std::size_t>(n);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code OutputFile::commit() {
    if (fd_ < 0) return systemError(EBADF);
    if (!ownsFd_) return {};
    const int fd = fd_;
    fd_ = -1;
    ownsFd_ = false;
    // A file system may report a failed write only at the close.
    if (::close(fd) != 0 && errno != EINTR) return fail(errno);
    if (temporary_.empty()) return {};
    if (const int error = renameRegisteredTemporary(temporary_, target_)) return fail(error);
    temporary_.clear();
    return {};
}

}  // namespace vandrolik
