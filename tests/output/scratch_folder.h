// A folder of its own for each test, removed with what it holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace vandrolik::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "output-test.XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
        // writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // With an error_code remove_all reports a failure there instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // The names the folder holds.
    std::set<std::string> names() const {
        std::set<std::string> found;
        // Lists one level only, without descending into folders; names that begin with a dot are
        // included.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

private:
    std::filesystem::path path_;
};

inline std::string contents(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const std::string& path, const std::string& text) {
    // The stream is a temporary, flushed and closed at the end of the statement, so the text can
    // be read back at once.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vandrolik::testing
