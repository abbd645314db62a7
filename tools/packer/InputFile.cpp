/*
 * Feeds a regular file to std::istream in blocks of up to 64 KiB: the stream calls underflow()
 * when its buffered bytes run out, and that refills them from the descriptor.
 */
#include "InputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

InputFile::Buffer::Buffer(const RegularFile& file) : file(file), error(file.error()) {}

// A read error ends the stream as the end of the file would; error() tells them apart.
InputFile::Buffer::int_type InputFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!file || !error.empty()) return traits_type::eof();
    ssize_t n;
    do {
        n = ::read(file.descriptor(), data, sizeof data);
    } while (n < 0 && errno == EINTR);
    if (n < 0) error = "cannot read " + file.path() + ": " + std::strerror(errno);
    if (n <= 0) return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(*gptr());
}

InputFile::InputFile(const std::string& path) : std::istream(nullptr), file_(path), buffer_(file_) {
    if (file_) {
        // The base is built before buffer_, hence its null buffer at first; rdbuf() also clears
        // the badbit which that null buffer set.
        rdbuf(&buffer_);
    } else {
        setstate(std::ios::failbit);
    }
}
