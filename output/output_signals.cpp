/*
 * Keeps a fixed table of temporary file names, which the signal handler can walk without
 * allocating or locking. Creating a file fills a slot; a successful rename or a removal frees it.
 * Each of these blocks the ending signals around both the file operation and the table change, so
 * the handler finds the two in step.
 */
#include "output/output_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

namespace vandrolik {

namespace {

constexpr std::array endingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                      SIGALRM, SIGXFSZ, SIGUSR1, SIGUSR2};

// The registered names.  A slot is written only with the signals blocked, so
// the handler never sees one half written.
struct Slot {
    volatile std::sig_atomic_t used = 0;
    std::array<char, PATH_MAX> name{};
};
std::array<Slot, maxTemporaryFiles> slots;
bool handlersInstalled = false;

extern "C" void removeTemporariesAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (slot.used != 0) ::unlink(slot.name.data());
    }
    // SA_RESETHAND has restored the default action; the signal is blocked
    // until this handler returns and is then delivered again.
    ::raise(signal);
}

void installHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    for (const int signal : endingSignals) {
        struct sigaction old {};
        // A signal ignored at this point, such as SIGHUP under nohup, stays ignored.
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndEnd;
        action.sa_flags = SA_RESETHAND;
        ::sigemptyset(&action.sa_mask);
        // Masking the whole set keeps a second ending signal from cutting the removal loop short.
        for (const int other : endingSignals) ::sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

// The ending signals blocked for the lifetime of the object.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        ::sigemptyset(&set);
        for (const int signal : endingSignals) ::sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    // Restores the saved mask instead of unblocking the set, so signals the caller had blocked
    // stay blocked. A signal that arrived meanwhile is delivered here, with the table consistent.
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t old_{};
};

void unregister(const std::string& name) {
    for (Slot& slot : slots) {
        if (slot.used != 0 && name == slot.name.data()) {
            slot.used = 0;
            return;
        }
    }
}

}  // namespace

int createRegisteredTemporary(std::string& pattern) {
    // Name and terminator must fit a slot; mkostemp keeps the length, so this can be settled
    // before a file exists.
    if (pattern.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const SignalsBlocked blocked;
    installHandlers();
    // The slot is found before the file is created, so a full table leaves no stray file behind.
    Slot* free = nullptr;
    for (Slot& slot : slots) {
        if (slot.used == 0) {
            free = &slot;
            break;
        }
    }
    if (free == nullptr) {
        errno = EMFILE;
        return -1;
    }
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    std::memcpy(free->name.data(), pattern.c_str(), pattern.size() + 1);
    free->used = 1;
    return fd;
}

int renameRegisteredTemporary(const std::string& from, const std::string& to) {
    const SignalsBlocked blocked;
    // The errno is read into the result before blocked is destroyed, so restoring the mask cannot
    // change it.
    if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
    unregister(from);
    return 0;
}

void removeRegisteredTemporary(const std::string& name) {
    const SignalsBlocked blocked;
    ::unlink(name.c_str());
    unregister(name);
}

}  // namespace vandrolik
