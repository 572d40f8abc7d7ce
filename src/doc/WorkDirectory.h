#pragma once

#include <string>
#include <sys/types.h>

namespace zentak::doc {

// Where the work files may go. The work files are pictures of the user's
// screen, so they live in a directory that only the user can enter: other
// local users can then neither read them nor plant a link under a work
// file's name that the program would write through, and the cleanup at exit
// cannot delete anybody else's files.
struct WorkDirectoryPlace {
    std::string runtimeDir; // $XDG_RUNTIME_DIR, or empty
    std::string tempDir; // $TMPDIR, or empty for /tmp
    uid_t uid = 0; // the user the directory must belong to

    // The place of the running process: its environment and effective user.
    static WorkDirectoryPlace FromProcess();
};

// Makes (or finds) the user's private work directory and returns its path
// ending in '/': "zentak/" in the runtime directory when that is a directory
// of the user's own that nobody else may write to, otherwise "zentak-<uid>/"
// in the temporary directory. The directory is accepted only when it is a
// real directory (not a link), belongs to the user and has mode 0700; one
// that fails this, or cannot be made, gives an empty path and is left as it
// is. The parents are taken as given: they are the user's or the system's.
std::string PreparePrivateWorkDirectory(const WorkDirectoryPlace& place);

} // namespace zentak::doc
