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
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // A name of this process that no other writer uses; O_EXCL makes sure of it.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, SystemReason(errno));
        return false;
    }
    // An existing file keeps its permission bits; a new one has `newMode` less the umask from open().
    struct stat old {};
    const bool replaces = stat(path.c_str(), &old) == 0;
    int err = 0;
    if (replaces && fchmod(fd, old.st_mode & 07777) != 0) err = errno;
    if (!err) {
        std::lock_guard guard(Lock());
        err = WriteAll(fd, bytes);
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), path.c_str()) != 0) err = errno;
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

void SetWriteFailureAfter(long bytes) {
    std::lock_guard guard(Lock());
    FailureBudget() = bytes < 0 ? -1 : bytes;
}
