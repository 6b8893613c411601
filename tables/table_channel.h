#pragma once

#include <cstddef>
#include <string>
#include <system_error>

#include "tables/buffered_file.h"
#include "tables/output_error.h"

namespace vandrolik {

// One output table, the file "fort.<number>" in the working directory.  An
// existing file is not truncated on opening: the first record overwrites its
// start, is written out at once and the file is cut behind it, so nothing of
// the old content survives even if the run stops right after.  Later records
// go through the channel's buffer (8192 bytes unless the channel is given
// another size), whose memory is taken when the channel is connected.
//
// A regular file is locked for the whole run (a POSIX write lock on the whole
// file, released when it is closed), so two runs in one folder cannot write
// one table at the same time; the lock is taken before anything in the file
// changes.  A run connects all its tables before it writes any (see
// connectTables), so that it can still give every one of them up untouched.
// A table is neither created nor changed by a run that writes no record to
// it: one that connect() created is removed again when it is closed unwritten.
// When a write fails part-way, a regular file is cut back to the end of its
// last whole record, so a table never ends inside a record.  A FIFO takes
// the records in writes of whole records of at most PIPE_BUF bytes, which
// the system passes on whole or not at all, so its reader too sees only
// whole records, even where a signal gives up a write.
//
// Every operation returns no error, or the error of the system call that
// failed, or an OutputError.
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
    const std::string& fileName() const { return fileName_; }
    bool connected() const { return connected_; }
    // Connected and not yet closed.
    bool isOpen() const { return out_.fd() >= 0; }
    // The descriptor of the open file, or -1.
    int fd() const { return out_.fd(); }
    bool regularFile() const { return regularFile_; }

    // Takes the buffer's memory (ENOMEM when there is none, before the file
    // is touched), opens the file (read-write, created with mode 0666 less
    // the umask, not truncated, positioned at its start) and locks it.  A
    // file locked by another process is left as it is and OutputError::locked
    // returned.  A file that cannot be opened gives the same error at every
    // later call, without a new attempt.
    [[nodiscard]] std::error_code connect();

    // Room for one record of n bytes in the buffer; finishRecord(n) keeps it.
    // All records of a table have the same size.
    [[nodiscard]] std::error_code reserve(std::size_t n, char*& room) {
        if (recordSize_ != n) setRecordSize(n);
        const std::error_code error = out_.reserve(n, room);
        if (error) cutBack();
        return error;
    }
    [[nodiscard]] std::error_code finishRecord(std::size_t n) {
        out_.commit(n);
        return cutPending_ ? cutAfterFirstRecord() : std::error_code{};
    }
    // Room for count records of n bytes at once, where putting them one by
    // one would write the buffer out neither among them nor at the first:
    // the channel is connected, its first record is written, and they fit
    // in the buffer as it is.  Otherwise nullptr, and nothing is reserved.
    // finishRecords(count, n) keeps them.
    char* roomForRecords(std::size_t count, std::size_t n) {
        if (!connected_ || cutPending_ || out_.room() < count * n) return nullptr;
        if (recordSize_ != n) setRecordSize(n);
        return out_.end();
    }
    void finishRecords(std::size_t count, std::size_t n) { out_.commit(count * n); }

    // Writes out what is buffered (a failed write is cut back to the last
    // whole record); the file stays open and locked.
    [[nodiscard]] std::error_code flush();

    // Writes out what is buffered and closes the file, which releases its
    // lock; also reports a failure of the close itself, which can be the
    // first sign of a lost write.  A file that connect() created and that
    // has received no record is removed first: a run that stops before a
    // table's first record (another table locked, or failing) leaves no
    // empty table behind.  A regular file that has received records and
    // whose name no longer leads to it (deleted, or another file put in its
    // place during the run) is OutputError::deletedDuringRun or
    // OutputError::replacedDuringRun: the records are not where the name
    // says.
    [[nodiscard]] std::error_code close();

private:
    // Opens the file, creating it when missing; notes whether it created it.
    // Returns the descriptor, or -1 with errno set.
    int openTable();
    void setRecordSize(std::size_t n);
    void removeIfCreatedAndUnwritten();
    // For a written regular file: whether its name still leads to it.
    [[nodiscard]] std::error_code checkStillNamed() const;
    [[nodiscard]] std::error_code cutAfterFirstRecord();
    // After a failed write: cuts a regular file back to its last whole record.
    void cutBack();
    std::error_code cutBackOnFailure(std::error_code error) {
        if (error) cutBack();
        return error;
    }

    int number_;
    int statement_;
    std::string fileName_;
    bool connected_ = false;
    bool created_ = false;         // by this run's connect()
    std::error_code openFailure_;  // of a failed open, kept
    bool cutPending_ = false;
    bool regularFile_ = false;
    bool fifo_ = false;
    std::size_t recordSize_ = 0;
    BufferedFile out_;
};

}  // namespace vandrolik
