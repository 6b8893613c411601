// The temporary files of a tool, removed when a signal ends it.
//
// While a temporary file is registered, SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGPIPE, SIGALRM, SIGXFSZ, SIGUSR1 and SIGUSR2 (each unless the tool was
// started with it ignored) first remove every registered file and then end
// the tool by the same signal, as if no handler had been there.  The
// handler only calls unlink(), signal() and raise(), which are safe in a
// signal handler.
#pragma once

#include <cstddef>
#include <string>

namespace vandrolik {

// Room for this many registered files at once.
constexpr std::size_t maxTemporaryFiles = 8;

// Creates a temporary file from pattern (ending in XXXXXX, as mkstemp) with
// the signals above blocked until it is registered, so that no signal falls
// between its creation and its registration.  Returns the descriptor and
// sets pattern to the name, or returns -1 with errno set (EMFILE when
// maxTemporaryFiles are registered).
int createRegisteredTemporary(std::string& pattern);

// Renames the registered file from over to and unregisters it, the signals
// blocked in between.  Returns 0, or the errno of a failed rename (the file
// then stays registered).
int renameRegisteredTemporary(const std::string& from, const std::string& to);

// Removes the registered file name and unregisters it.
void removeRegisteredTemporary(const std::string& name);

}  // namespace vandrolik
