// A regular file read as a stream, for the tools' line-by-line readers: opened as the whole-file
// readers open theirs (FileBytes.h), so a FIFO, a device or a directory is refused at once
// instead of blocking or failing on the first read.
#pragma once

#include <istream>
#include <streambuf>
#include <string>

#include "FileBytes.h"

class InputFile : public std::istream {
  public:
    explicit InputFile(const std::string& path);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // "cannot read PATH: reason" when the file cannot be opened or a read failed, else empty.
    const std::string& error() const { return buffer_.error; }

  private:
    struct Buffer : std::streambuf {
        explicit Buffer(const RegularFile& file);
        int_type underflow() override;

        const RegularFile& file;
        std::string error;
        char data[1 << 16];
    };

    RegularFile file_;
    Buffer buffer_;
};
