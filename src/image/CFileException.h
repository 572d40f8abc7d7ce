#pragma once

#include <stdexcept>
#include <string>

namespace zentak::image {

// A file operation that failed, with its cause, the system's error number and
// the file's path. The document turns the cause into the user's message.
class CFileException : public std::runtime_error {
public:
    // The causes, in the order of their messages; the values never change.
    enum Cause : int {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    CFileException();
    CFileException(Cause cause, int osError, std::string fileName);

    // The cause that a system error number stands for.
    static Cause CauseFromErrno(int osError);

    Cause m_cause;
    int m_lOsError;
    std::string m_strFileName;
};

} // namespace zentak::image
