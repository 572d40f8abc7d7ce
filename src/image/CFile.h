#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/CFileException.h"

namespace zentak::image {

// A file opened by path, written and closed, with failures raised as a
// CFileException that carries the cause. Closing is explicit, because a
// close can fail (a full disk, a network file system) and that must be seen;
// the destructor only releases a file that was abandoned.
class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // No other Zentak process may open the file while it is open. Linux
        // knows no mandatory sharing modes, so this takes an exclusive
        // advisory lock (flock), which cooperating programs honour.
        shareExclusive = 0x0010,
        // Create the file, or empty an existing one unless modeNoTruncate.
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        // Create the file, failing if anything of that name exists.
        modeCreateNew = 0x4000,
    };

    CFile() = default;
    // Opens or raises the failure.
    CFile(const std::string& path, unsigned flags);
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; on failure returns false and, when `error` is given,
    // describes the failure there.
    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);

    // Writes all `count` bytes, or raises the cause of the failure.
    void Write(const void* data, std::size_t count);
    // Reads up to `count` bytes and returns how many were read; 0 at the end.
    std::size_t Read(void* data, std::size_t count);
    std::uint64_t GetLength() const;
    // Makes what was written durable on the disk before going on.
    void Flush();
    // Closes the file, raising a failure of the close itself.
    void Close();
    // Closes the file and ignores every failure: for a file being abandoned.
    void Abort() noexcept;

    const std::string& GetFilePath() const { return m_strFileName; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    [[noreturn]] void Throw(int osError) const;

    int m_fd = -1;
    std::string m_strFileName;
};

} // namespace zentak::image
