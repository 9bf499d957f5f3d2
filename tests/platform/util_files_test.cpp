// The settings folder rule and the temporary-file-and-rename writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/util/files.h"

namespace fs = std::filesystem;

namespace {

// Checks the choice of the settings folder, the file writer and the size-limited reader against
// real files, links, FIFOs and device nodes. Each fixture test works in a folder of its own under
// /tmp; the tear-down also resets what a test changes for the whole process: program directory,
// injected write failure, XDG_CONFIG_HOME and HOME. Most tests act through WriteFileAtomic, then
// look at the disk by other means: ReadAll for the bytes, stat and lstat for mode and file type,
// Names for leftovers. The check of a read-only program folder runs in a forked child, because
// root would not be held back by the folder's mode.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the system's temporary folder, removed with everything in it afterwards;
// the environment variables the rule reads are restored too.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char name[] = "/tmp/terv-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        // mkdtemp creates the folder with mode 0700. With 0755 the child that has dropped to uid
        // 65534 can still pass through it to the folders below.
        chmod(root_.c_str(), 0755);
        Keep("XDG_CONFIG_HOME", xdg_);
        Keep("HOME", home_);
    }
    // Runs after a failed assertion in the test body too, so a test that stops half way passes no
    // program directory, write limit or variable on to the next one.
    void TearDown() override {
        SetProgramDirectory("");
        SetWriteFailureAfter(-1);
        Restore("XDG_CONFIG_HOME", xdg_);
        Restore("HOME", home_);
        std::error_code ec;
        // A folder left at 0555, such as ro-bin, would keep an ordinary user from deleting its
        // entries, so owner rights are added before the removal. The root comes first because the
        // walk has to read it; the iterator hands out a folder before it descends into it, so a
        // subfolder is opened up in time.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root_, ec)) {
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    // Copies the text, since a later setenv may invalidate the pointer from getenv. A variable
    // that is not set leaves the slot empty, which differs from one set to "".
    static void Keep(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    // An empty slot means the variable did not exist before the test, so it is removed rather than
    // set to "".
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // The separate chmod gives the exact mode, whatever the umask; create_directories alone would
    // be cut by it. Only the last folder of the path gets this mode.
    std::string Folder(const std::string& name, mode_t mode = 0755) {
        const std::string path = root_ + "/" + name;
        fs::create_directories(path);
        chmod(path.c_str(), mode);
        return path;
    }
    // Names in the folder, to see that no temporary file stays behind.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Has no slash at the end; the tests append "/name" themselves.
    std::string root_;
    std::optional<std::string> xdg_, home_;
};

}  // namespace

TEST(Files, JoinPathUsesOneSlash) {
    EXPECT_EQ(JoinPath("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(JoinPath("/a/b/", "c"), "/a/b/c");
    // An empty folder adds no slash: the name stays relative instead of becoming "/c" in the root
    // folder.
    EXPECT_EQ(JoinPath("", "c"), "c");
}

// An empty string switches the override off, and the folder then comes from the running program.
// This test has no fixture, so it must clear the override itself at the end, or later tests would
// see /opt/x.
TEST(Files, ProgramDirectoryIsTheFolderOfTheRunningProgram) {
    SetProgramDirectory("");
    const std::string dir = ProgramDirectory();
    EXPECT_EQ(fs::path(dir), fs::canonical("/proc/self/exe").parent_path());
    SetProgramDirectory("/opt/x/");
    EXPECT_EQ(ProgramDirectory(), "/opt/x");
    SetProgramDirectory("");
}

// XDG_CONFIG_HOME names a folder that does not exist yet. That it is still missing at the end
// shows that a writable program folder is taken without creating the other one.
TEST_F(FilesTest, SettingsLiveInAWritableProgramFolder) {
    const std::string program = Folder("bin");
    SetProgramDirectory(program);
    setenv("XDG_CONFIG_HOME", (root_ + "/xdg").c_str(), 1);
    std::string error;
    EXPECT_EQ(SettingsDirectory(&error), program);
    EXPECT_EQ(SettingsFilePath("konfig.kon"), program + "/konfig.kon");
    EXPECT_FALSE(fs::exists(root_ + "/xdg"));
}

TEST_F(FilesTest, SettingsMoveToTheConfigurationFolderWhenTheProgramFolderIsNotWritable) {
    // A missing program folder cannot take files either; the XDG folder is created with its parents.
    SetProgramDirectory(root_ + "/missing/bin");
    setenv("XDG_CONFIG_HOME", (root_ + "/xdg/deep").c_str(), 1);
    // The rule appends its own folder terv to the value of XDG_CONFIG_HOME; neither xdg nor deep
    // exists before this call.
    EXPECT_EQ(SettingsDirectory(), root_ + "/xdg/deep/terv");
    EXPECT_TRUE(fs::is_directory(root_ + "/xdg/deep/terv"));

    // Without XDG_CONFIG_HOME (or with a relative one, which the rule ignores) ~/.config/terv.
    setenv("HOME", (root_ + "/home").c_str(), 1);
    // The first round removes the variable, the second sets a relative path. Both must give the
    // same file below HOME; the second round finds the folder already created.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/dir"}) {
        if (xdg) {
            setenv("XDG_CONFIG_HOME", xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(SettingsFilePath("konfig.kon"), root_ + "/home/.config/terv/konfig.kon");
    }
    EXPECT_TRUE(fs::is_directory(root_ + "/home/.config/terv"));
}

// A regular file stands where a parent folder is needed, so creating plainfile/terv fails even for
// root, whom a missing permission would not stop. The result is then an empty path, and the
// message names the folder that was tried.
TEST_F(FilesTest, SettingsFolderThatCannotBeCreatedIsReported) {
    SetProgramDirectory(root_ + "/missing/bin");
    std::ofstream(root_ + "/plainfile") << "x";
    setenv("XDG_CONFIG_HOME", (root_ + "/plainfile").c_str(), 1);
    std::string error;
    EXPECT_EQ(SettingsFilePath("konfig.kon", &error), "");
    EXPECT_NE(error.find(root_ + "/plainfile/terv"), std::string::npos) << error;
}

TEST_F(FilesTest, ReadOnlyProgramFolderSendsSettingsToTheConfigurationFolder) {
    // The check runs as a user without rights on the folder: as root, in a child that drops to "nobody".
    const std::string program = Folder("ro-bin", 0555);
    // Mode 0777 lets the child create terv here after it has given up root.
    const std::string xdg = Folder("xdg", 0777);
    SetProgramDirectory(program);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    // The child has its own copy of the memory, so its answer comes back through a pipe and its
    // failures as an exit code: 2 when the rights could not be dropped, 3 when the write was
    // short.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The group has to go first: once the uid is no longer 0, the process may not change its
        // gid.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string dir = SettingsDirectory();
        const ssize_t n = write(pipeFds[1], dir.data(), dir.size());
        // _exit leaves without returning to the fixture, whose tear-down would delete the folder
        // under the parent, and without flushing output buffers copied from the parent.
        _exit(n == static_cast<ssize_t>(dir.size()) ? 0 : 3);
    }
    // While the parent holds a write end itself, read never reports the end of the data and the
    // loop below would wait forever.
    close(pipeFds[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got, xdg + "/terv");
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplaces) {
    const std::string path = root_ + "/konfig.kon";
    std::string error;
    // The length is given because a plain literal would end at the NUL after 5 bytes. The 10 bytes
    // are "one", CR, LF, NUL, "two" and the literal's own closing NUL.
    ASSERT_TRUE(WriteFileAtomic(path, std::string("one\r\n\0two", 10), &error)) << error;
    EXPECT_EQ(ReadAll(path), std::string("one\r\n\0two", 10));
    // The rename puts a new file under the old name, so the mode survives only if the writer
    // copies it. The narrow 0600 makes that visible.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomic(path, "second", &error)) << error;
    EXPECT_EQ(ReadAll(path), "second");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the old file's permissions stay
    ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(Names(root_), std::vector<std::string>{"konfig.kon"});
}

// With no old file to copy from, the mode argument decides. The null error pointer shows that a
// caller may do without the message.
TEST_F(FilesTest, NewFileTakesTheRequestedMode) {
    const std::string path = root_ + "/secret";
    ASSERT_TRUE(WriteFileAtomic(path, "hash", nullptr, 0600));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, WriteFailingHalfWayLeavesTheOldFileByteForByte) {
    const std::string path = root_ + "/konfig.kon";
    const std::string before = "0\r\n1\r\n0100000000000000000\r\n0\r\n0\r\n0\r\n";
    ASSERT_TRUE(WriteFileAtomic(path, before));
    // All four limits lie below the 100 bytes offered, so each round must fail. 0 is a real limit
    // that fails at once; only a negative value such as -1 switches the failure off.
    for (long after : {0L, 1L, 7L, 20L}) {
        SetWriteFailureAfter(after);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(path, std::string(100, 'x'), &error)) << after;
        EXPECT_EQ(error, "No space left on device");
        EXPECT_EQ(ReadAll(path), before) << after;
        EXPECT_EQ(Names(root_), std::vector<std::string>{"konfig.kon"}) << after;
    }
    // The same path must be writable again afterwards: a failed attempt leaves nothing that blocks
    // the next.
    SetWriteFailureAfter(-1);
    EXPECT_TRUE(WriteFileAtomic(path, "after"));
    EXPECT_EQ(ReadAll(path), "after");
}

// The writer creates no parent folders, unlike the settings rule, and passes on the system's
// message.
TEST_F(FilesTest, WriteIntoAMissingFolderIsReported) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(root_ + "/nope/konfig.kon", "x", &error));
    EXPECT_EQ(error, "No such file or directory");
}

// Renaming onto a link would replace the link and leave its target old. The writer therefore has
// to find the final target first and rename there, keeping that file's mode.
TEST_F(FilesTest, AtomicWriteThroughALinkReplacesTheFileItNames) {
    const std::string data = Folder("data");
    const std::string links = Folder("links");
    const std::string target = data + "/card.par";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    chmod(target.c_str(), 0640);
    // A relative link from another folder, an absolute one, and a link to that link.
    ASSERT_EQ(symlink("../data/card.par", (links + "/relative.par").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), (links + "/absolute.par").c_str()), 0);
    // chain.par leads to relative.par and on to ../data/card.par. Each relative step counts from
    // the folder of the link that holds it, not from the working directory.
    ASSERT_EQ(symlink("relative.par", (links + "/chain.par").c_str()), 0);
    for (const std::string name : {"relative.par", "absolute.par", "chain.par"}) {
        const std::string link = links + "/" + name;
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(link, "new " + name, &error)) << name << ": " << error;
        EXPECT_EQ(ReadAll(target), "new " + name);
        struct stat st {};
        // lstat looks at the link itself, while the stat below follows it to the target.
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name << " is no longer a link";
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
    }
    EXPECT_EQ(Names(data), std::vector<std::string>{"card.par"});
    EXPECT_EQ(Names(links), (std::vector<std::string>{"absolute.par", "chain.par", "relative.par"}));
}

TEST_F(FilesTest, AtomicWriteThroughADanglingLinkCreatesItsTarget) {
    const std::string link = root_ + "/link.par";
    // new.par does not exist yet; the write must create it beside the link, in root_, and leave
    // the link in place.
    ASSERT_EQ(symlink("new.par", link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(link, "made", nullptr, 0600));
    EXPECT_EQ(ReadAll(root_ + "/new.par"), "made");
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // This link names itself, so following it never ends; the writer must give up with an error
    // instead of looping.
    ASSERT_EQ(symlink("loop.par", (root_ + "/loop.par").c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(root_ + "/loop.par", "x", &error));
    EXPECT_EQ(error, "Too many levels of symbolic links");
}

// Something that is no regular file, named directly or through a link, is never replaced by one.
TEST_F(FilesTest, AtomicWriteRefusesWhatIsNoRegularFile) {
    const std::string folder = Folder("x.par");
    const std::string fifo = root_ + "/fifo.par";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string full = root_ + "/full.par";
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    // A rename would replace a FIFO without complaint, so the file type has to be checked
    // beforehand. full.par is a link to a character device, which shows that the check applies to
    // the target.
    for (const Case& c : {Case{folder, "Is a directory"}, Case{fifo, "Not a regular file"},
                          Case{full, "Not a regular file"}}) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(c.path, "data", &error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Names(root_), (std::vector<std::string>{"fifo.par", "full.par", "x.par"}));
}

// The reader looks before it reads: only a regular file within the limit is read, and nothing
// blocks or grows without end (a FIFO without a writer, /dev/zero, a sparse file of 1 GB); a read
// that fails after the open is told apart from a file that cannot be opened.
TEST_F(FilesTest, ReadRegularFileReadsOnlyARegularFileWithinTheLimit) {
    // The limit is inclusive: 16 bytes are read, 17 are TooLarge.
    constexpr std::size_t kLimit = 16;
    ASSERT_TRUE(WriteFileAtomic(root_ + "/exact", std::string(kLimit, 'e')));
    ASSERT_TRUE(WriteFileAtomic(root_ + "/over", std::string(kLimit + 1, 'o')));
    ASSERT_TRUE(WriteFileAtomic(root_ + "/empty", ""));
    ASSERT_EQ(symlink("exact", (root_ + "/link").c_str()), 0);
    Folder("folder.par");
    ASSERT_EQ(mkfifo((root_ + "/fifo").c_str(), 0600), 0);
    const std::string huge = root_ + "/huge";
    ASSERT_TRUE(WriteFileAtomic(huge, ""));
    ASSERT_EQ(truncate(huge.c_str(), 1L << 30), 0);
    struct Case {
        std::string path;
        ReadFileResult result;
        std::string bytes;
    };
    const Case cases[] = {
        {root_ + "/exact", ReadFileResult::Ok, std::string(kLimit, 'e')},
        {root_ + "/link", ReadFileResult::Ok, std::string(kLimit, 'e')},
        {root_ + "/empty", ReadFileResult::Ok, ""},
        {root_ + "/over", ReadFileResult::TooLarge, ""},
        {huge, ReadFileResult::TooLarge, ""},
        {root_ + "/missing", ReadFileResult::Missing, ""},
        {root_ + "/folder.par", ReadFileResult::NotRegular, ""},
        {root_ + "/fifo", ReadFileResult::NotRegular, ""},
        {"/dev/zero", ReadFileResult::NotRegular, ""},
        // A regular file of size 0 whose first read fails (nothing is mapped at address 0).
        {"/proc/self/mem", ReadFileResult::ReadFailed, ""},
    };
    for (const Case& c : cases) {
        // Starts with old content to prove that the reader empties the buffer on each failure as
        // well as for an empty file.
        std::string bytes = "stale";
        std::string error;
        EXPECT_EQ(ReadRegularFile(c.path, kLimit, bytes, &error), c.result) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(error.empty(), c.result == ReadFileResult::Ok) << c.path << ": " << error;
    }
}
