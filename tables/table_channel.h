#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/buffered_file.h"

namespace vandrolik {

// Returned by TableChannel::connect() when another process holds a lock on
// the table.  Not an errno value: those are all positive.
constexpr int tableLockedByAnotherRun = -1;

// The text that tells what went wrong: the platform's text for an errno
// value, or the program's own for tableLockedByAnotherRun.
std::string_view outputErrorText(int error);

// One output table, the file "fort.<number>" in the working directory.  An
// existing file is not truncated on opening: the first record overwrites its
// start, is written out at once and the file is cut behind it, so nothing of
// the old content survives even if the run stops right after.  Later records
// go through the channel's buffer (8192 bytes unless the channel is given
// another size).
//
// A regular file is locked for the whole run (a POSIX write lock on the whole
// file, released when it is closed), so two runs in one folder cannot write
// one table at the same time; the lock is taken before anything in the file
// changes.  A run connects all its tables before it writes any (see
// connectTables), so that it can still give every one of them up untouched.
// A table is neither created nor changed by a run that writes no record to
// it: one that connect() created is removed again when it is closed unwritten.
// When a write fails part-way, a regular file is cut back to the end of its
// last whole record, so a table never ends inside a record.
//
// Every operation returns 0 or the errno of the system call that failed.
class TableChannel {
public:
    // number: the channel, naming the file; statement: the statement number
    // of the channel's record, shown when the table fails; bufferSize: the
    // bytes gathered before they are written.
    TableChannel(int number, int statement, std::size_t bufferSize = BufferedFile::defaultCapacity);
    ~TableChannel();
    TableChannel(const TableChannel&) = delete;
    TableChannel& operator=(const TableChannel&) = delete;

    int number() const { return number_; }
    int statement() const { return statement_; }
    bool connected() const { return connected_; }
    // Connected and not yet closed.
    bool isOpen() const { return out_.fd() >= 0; }

    // Opens the file (read-write, created with mode 0666 less the umask, not
    // truncated, positioned at its start) and locks it.  A file locked by
    // another process is left as it is and tableLockedByAnotherRun returned.
    // A file that cannot be opened gives the same error at every later call,
    // without a new attempt.
    [[nodiscard]] int connect();

    // Room for one record of n bytes in the buffer; finishRecord(n) keeps it.
    // All records of a table have the same size.
    [[nodiscard]] int reserve(std::size_t n, char*& room) {
        recordSize_ = n;
        const int error = out_.reserve(n, room);
        if (error != 0) cutBack();
        return error;
    }
    [[nodiscard]] int finishRecord(std::size_t n) {
        out_.commit(n);
        return cutPending_ ? cutAfterFirstRecord() : 0;
    }
    // Room for count records of n bytes at once, where putting them one by
    // one would write the buffer out neither among them nor at the first:
    // the channel is connected, its first record is written, and they fit
    // in the buffer as it is.  Otherwise nullptr, and nothing is reserved.
    // finishRecords(count, n) keeps them.
    char* roomForRecords(std::size_t count, std::size_t n) {
        if (!connected_ || cutPending_ || out_.room() < count * n) return nullptr;
        recordSize_ = n;
        return out_.end();
    }
    void finishRecords(std::size_t count, std::size_t n) { out_.commit(count * n); }

    // Writes out what is buffered (a failed write is cut back to the last
    // whole record); the file stays open and locked.
    [[nodiscard]] int flush();

    // Writes out what is buffered and closes the file, which releases its
    // lock; also reports a failure of the close itself, which can be the
    // first sign of a lost write.  A file that connect() created and that
    // has received no record is removed first: a run that stops before a
    // table's first record (another table locked, or failing) leaves no
    // empty table behind.
    [[nodiscard]] int close();

private:
    // Opens the file, creating it when missing; notes whether it created it.
    // Returns the descriptor, or -1 with errno set.
    int openTable();
    void removeIfCreatedAndUnwritten();
    [[nodiscard]] int cutAfterFirstRecord();
    // After a failed write: cuts a regular file back to its last whole record.
    void cutBack();
    int cutBackOnFailure(int error) {
        if (error != 0) cutBack();
        return error;
    }

    int number_;
    int statement_;
    std::string fileName_;
    bool connected_ = false;
    bool created_ = false;  // by this run's connect()
    int openFailure_ = 0;   // the errno of a failed open, kept
    bool cutPending_ = false;
    bool regularFile_ = false;
    std::size_t recordSize_ = 0;
    BufferedFile out_;
};

}  // namespace vandrolik
