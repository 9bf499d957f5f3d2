// Where the program keeps its settings files, and the one way every settings file is written:
// a temporary file in the same folder, flushed to disk, then renamed over the target, so that a
// crash or a full disk never leaves half a file and a failed write keeps the old file whole.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <string_view>

// Joins a folder and a name with "/" (none added when the folder is empty or already ends in "/").
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder that holds the running program (from /proc/self/exe), without a trailing "/";
// "." when it cannot be found. SetProgramDirectory overrides it (tests); an empty text restores it.
std::string ProgramDirectory();
void SetProgramDirectory(std::string folder);

// The settings folder, without a trailing "/": the program's folder when the program may create
// files there (a build tree, a copied folder), else $XDG_CONFIG_HOME/terv when that variable holds
// an absolute path, else ~/.config/terv. The folder is created (with its parents) when missing.
// Returns "" when no folder could be found or created; `error` then holds the reason.
std::string SettingsDirectory(std::string* error = nullptr);

// The path of a settings file: SettingsDirectory() joined with `name`. Returns "" (reason in
// `error`) when there is no settings folder.
std::string SettingsFilePath(std::string_view name, std::string* error = nullptr);

// Writes `bytes` as the whole content of `path`: into a temporary file in the same folder, fsync,
// then rename over `path`, then fsync of the folder. A symbolic link is followed: the file it names
// is replaced (the temporary lies beside that file) and the link stays. An existing file keeps its
// permission bits; a new one gets `newMode` (less the umask). A path that names something other
// than a regular file (a folder, a device, a FIFO) is refused before anything is written. Returns
// true on success. On failure returns false, the file at `path` is left exactly as it was, no
// temporary file remains, and `error` holds the reason (for example "No space left on device").
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     mode_t newMode = 0644);

// What ReadRegularFile found.
enum class ReadFileResult {
    Ok,          // `bytes` holds the whole file
    Missing,     // nothing exists at the path
    CannotOpen,  // it exists but cannot be looked at or opened (`error` holds the system's reason)
    ReadFailed,  // it was opened but a read failed part way (`error` holds the system's reason)
    NotRegular,  // a folder, a device, a FIFO or a socket: nothing was read from it
    TooLarge,    // a regular file of more than `maxBytes` bytes: nothing was kept
};

// Reads the whole of `path` into `bytes` when it is a regular file of at most `maxBytes` bytes.
// Never waits and never reads without end: the kind and size are checked before reading, a FIFO
// is opened without waiting for a writer, and no more than `maxBytes` + 1 bytes are read. On any
// result but Ok `bytes` is empty.
ReadFileResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                               std::string* error = nullptr);

// Test seam: after `bytes` more bytes of temporary file have been written, every later write of
// WriteFileAtomic fails as on a full disk (ENOSPC) until the seam is switched off with -1.
void SetWriteFailureAfter(long bytes);
