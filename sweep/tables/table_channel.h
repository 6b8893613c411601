#pragma once

#include <cstddef>
#include <string>

#include "tables/buffered_file.h"

namespace vandrolik {

// One output table, the file "fort.<number>" in the working directory.  The
// file is opened only when the first record arrives, so a table the run never
// writes is neither created nor changed.  An existing file is not truncated on
// opening: the first record overwrites its start, is written out at once and
// the file is cut behind it, so nothing of the old content survives even if
// the run stops right after.  Later records go through the 8192-byte buffer.
//
// Every operation returns 0 or the errno of the system call that failed.
class TableChannel {
public:
    // number: the channel, naming the file; statement: the statement number
    // of the channel's record, shown when the table fails.
    TableChannel(int number, int statement);
    ~TableChannel();
    TableChannel(const TableChannel&) = delete;
    TableChannel& operator=(const TableChannel&) = delete;

    int number() const { return number_; }
    int statement() const { return statement_; }
    bool connected() const { return connected_; }

    // Opens the file (read-write, created with mode 0666 less the umask, not
    // truncated, positioned at its start).
    [[nodiscard]] int connect();

    // Room for one record of n bytes in the buffer; finishRecord(n) keeps it.
    [[nodiscard]] int reserve(std::size_t n, char*& room) { return out_.reserve(n, room); }
    [[nodiscard]] int finishRecord(std::size_t n) {
        out_.commit(n);
        return cutPending_ ? cutAfterFirstRecord() : 0;
    }

    // Writes out what is buffered and closes the file; also reports a failure
    // of the close itself, which can be the first sign of a lost write.
    [[nodiscard]] int close();

private:
    [[nodiscard]] int cutAfterFirstRecord();

    int number_;
    int statement_;
    std::string fileName_;
    bool connected_ = false;
    bool cutPending_ = false;
    BufferedFile out_;
};

}  // namespace vandrolik
