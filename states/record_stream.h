// A table file read record by record through a large buffer, so that a
// table of any length is read with the same small memory.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrolik {

// A fault in a table: the message names the file, the record and what is
// wrong ("fort.30: record 257: ...").
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordStream {
public:
    // Opens path for records of recordBytes bytes each, the last two CR LF.
    // Throws TableError when the file cannot be opened.
    RecordStream(std::string path, std::size_t recordBytes);
    ~RecordStream();
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // The next record, or nullptr at the end of the file.  Throws TableError
    // for a file that ends inside a record, a record that does not end in
    // CR LF at its length, and a read that fails.
    const char* next();

    // Number of the record next() returned last, from 1.
    long record() const { return record_; }
    const std::string& path() const { return path_; }

    // A TableError about the record next() returned last.
    [[noreturn]] void fail(const std::string& what) const;

private:
    std::string path_;
    std::size_t recordBytes_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    long record_ = 0;

    void refill();
};

}  // namespace vandrolik
