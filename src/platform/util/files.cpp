#include "platform/util/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::string& ProgramDirectoryOverride() {
    static std::string folder;
    return folder;
}

long& FailureBudget() {
    static long budget = -1;
    return budget;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string SystemReason(int err) {
    return std::strerror(err);
}

// Creates `folder` and its missing parents with mode 0700. Returns 0 or the errno of the failure.
int MakeFolders(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (int err = MakeFolders(folder.substr(0, slash))) return err;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return {};
}

// Writes all of `bytes` to `fd`, honouring the test seam. Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t chunk = bytes.size() - done;
        long& budget = FailureBudget();
        if (budget >= 0) {
            if (budget == 0) return ENOSPC;
            if (static_cast<long>(chunk) > budget) chunk = static_cast<std::size_t>(budget);
        }
        const ssize_t n = write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (budget >= 0) budget -= n;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `path` to the name that is no link (it need not exist); a relative
// link target counts from the link's folder. Returns 0 or the errno of the failure (ELOOP for a
// chain longer than the system follows).
int FollowLinks(std::string& path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        char buffer[PATH_MAX + 1];
        const ssize_t n = readlink(path.c_str(), buffer, PATH_MAX);
        if (n <= 0) return n < 0 ? errno : ENOENT;
        std::string target(buffer, static_cast<std::size_t>(n));
        path = target[0] == '/' ? target : JoinPath(FolderOf(path), target);
    }
    return ELOOP;
}

// The reason given for a path that is no regular file.
std::string NotRegularReason(mode_t mode) {
    return S_ISDIR(mode) ? SystemReason(EISDIR) : "Not a regular file";
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string ProgramDirectory() {
    {
        std::lock_guard guard(Lock());
        if (!ProgramDirectoryOverride().empty()) return ProgramDirectoryOverride();
    }
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return ".";
    std::string exe(buffer, static_cast<std::size_t>(n));
    const auto slash = exe.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

void SetProgramDirectory(std::string folder) {
    std::lock_guard guard(Lock());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    ProgramDirectoryOverride() = std::move(folder);
}

std::string SettingsDirectory(std::string* error) {
    const std::string program = ProgramDirectory();
    if (access(program.c_str(), W_OK | X_OK) == 0) return program;

    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        folder = JoinPath(xdg, "terv");
    } else {
        const std::string home = HomeDirectory();
        if (home.empty()) {
            SetError(error, "no home folder is known (HOME is not set)");
            return {};
        }
        folder = JoinPath(JoinPath(home, ".config"), "terv");
    }
    if (int err = MakeFolders(folder)) {
        SetError(error, "cannot create the folder " + folder + ": " + SystemReason(err));
        return {};
    }
    return folder;
}

std::string SettingsFilePath(std::string_view name, std::string* error) {
    const std::string folder = SettingsDirectory(error);
    if (folder.empty()) return {};
    return JoinPath(folder, name);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error, mode_t newMode) {
    // A link stays a link: the file it names is the one replaced, from a temporary beside it.
    std::string target = path;
    if (const int err = FollowLinks(target)) {
        SetError(error, SystemReason(err));
        return false;
    }
    // A folder, a device or a FIFO is never renamed over: what it is would be lost for a file.
    struct stat old {};
    const bool replaces = stat(target.c_str(), &old) == 0;
    if (replaces && !S_ISREG(old.st_mode)) {
        SetError(error, NotRegularReason(old.st_mode));
        return false;
    }
    const std::string folder = FolderOf(target);
    // A name of this process that no other writer uses; O_EXCL makes sure of it.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, SystemReason(errno));
        return false;
    }
    // An existing file keeps its permission bits; a new one has `newMode` less the umask from open().
    int err = 0;
    if (replaces && fchmod(fd, old.st_mode & 07777) != 0) err = errno;
    if (!err) {
        std::lock_guard guard(Lock());
        err = WriteAll(fd, bytes);
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        unlink(temp.c_str());
        SetError(error, SystemReason(err));
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

ReadFileResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                               std::string* error) {
    bytes.clear();
    const auto kind = [&](const struct stat& st) {
        if (!S_ISREG(st.st_mode)) {
            SetError(error, NotRegularReason(st.st_mode));
            return ReadFileResult::NotRegular;
        }
        if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
            SetError(error, "File too large");
            return ReadFileResult::TooLarge;
        }
        return ReadFileResult::Ok;
    };
    const auto failed = [&](int err) {
        SetError(error, SystemReason(err));
        return err == ENOENT ? ReadFileResult::Missing : ReadFileResult::CannotOpen;
    };
    // The look before the open: opening a device can have effects of its own.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return failed(errno);
    if (const ReadFileResult r = kind(st); r != ReadFileResult::Ok) return r;
    // Should the name have become a FIFO since the look, O_NONBLOCK keeps the open from waiting for
    // a writer; the second look at the open file decides.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    ReadFileResult result = fstat(fd, &st) == 0 ? kind(st) : failed(errno);
    // A file that grows while it is read stops counting one byte past the limit.
    char chunk[64 * 1024];
    while (result == ReadFileResult::Ok) {
        const std::size_t room = maxBytes - bytes.size();
        const ssize_t n = read(fd, chunk, room < sizeof chunk ? room + 1 : sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, SystemReason(errno));
            result = ReadFileResult::ReadFailed;
        } else if (n == 0) {
            break;
        } else {
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > maxBytes) {
                SetError(error, "File too large");
                result = ReadFileResult::TooLarge;
            }
        }
    }
    close(fd);
    if (result != ReadFileResult::Ok) bytes.clear();
    return result;
}

void SetWriteFailureAfter(long bytes) {
    std::lock_guard guard(Lock());
    FailureBudget() = bytes < 0 ? -1 : bytes;
}
