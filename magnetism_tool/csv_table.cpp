#include "magnetism_tool/csv_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrolik {

CsvTable::CsvTable(std::string_view header) : text_(header) { text_ += '\n'; }

void CsvTable::row(std::initializer_list<double> values) {
    char number[32];
    bool first = true;
    for (const double v : values) {
        if (!first) text_ += ',';
        first = false;
        const int n = std::snprintf(number, sizeof number, "%.12g", v);
        text_.append(number, static_cast<std::size_t>(n));
    }
    text_ += '\n';
}

namespace {

[[noreturn]] void cannot(const std::string& what, const std::string& path) {
    throw std::runtime_error(path + ": cannot " + what + ": " + std::strerror(errno));
}

}  // namespace

void CsvTable::write(const std::string& path) const {
    if (path.empty()) {
        if (std::fwrite(text_.data(), 1, text_.size(), stdout) != text_.size()
            || std::fflush(stdout) != 0) {
            cannot("write", "standard output");
        }
        return;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) cannot("create a file beside it", path);
    // mkstemp makes the file readable by its owner only; the table gets the
    // permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    while (done < text_.size()) {
        const ssize_t n = ::write(fd, text_.data() + done, text_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = saved;
            cannot("write", path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        cannot("write", path);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        cannot("write", path);
    }
}

}  // namespace vandrolik
