/*
 * Tests for saving a file by replacement (`WriteFileReplacing`) and for reading one (`TReadFile`).
 * Each test builds files in a `TTempFolder` and injects failures through `TFileFaults` fields.
 * Each then checks the bytes, inode, mode, owner and the folder's names that remain afterwards. A
 * backup, when asked for, takes the name shown in the tests, such as `report.~tx` for
 * `report.txt`. Tests that need ordinary permission checks run the save through `Unprivileged`,
 * which forks and drops to nobody when the suite runs as root. Those tests report the save's errno
 * as the child's exit status.
 */
#include "files/file_io.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tests' old contents are mostly "old", which is shorter than this, so a save that kept the
// old length would show in the bytes read back.
const std::string NewBytes = "new contents, longer than the old";

// Adapts a string to the pointer-and-length overload, passing its size as a signed 64-bit count.
bool Save(const std::string& name, const std::string& bytes, bool backup,
          const TFileFaults& faults = {}) {
    return WriteFileReplacing(name, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              static_cast<std::int64_t>(bytes.size()), backup, faults);
}

bool Write(const std::string& name, bool backup, const TFileFaults& faults = {}) {
    return Save(name, NewBytes, backup, faults);
}

// A save's answer as an exit status: 0 for success, else its errno.
int SaveStatus(const std::string& name, const std::string& bytes, bool backup) {
    // The child cannot run assertions, so success or errno must fit in an exit status.
    if (Save(name, bytes, backup)) {
        return 0;
    }
    // A failure that left errno at 0 still gives a nonzero status, 254, which differs from
    // `CouldNotDrop` (255).
    return errno != 0 ? errno : 254;
}

// The result of stat is ignored: a missing name yields the zero-filled struct, so its inode, mode
// and link count all read 0.
struct stat Stat(const std::string& name) {
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st;
}

// Used as both user and group ID for the child and as the owner `GiveToNobody` sets.
constexpr uid_t Nobody = 65534;
// Exit status of a child that could not give up root; callers skip the test on it rather than
// fail.
constexpr int CouldNotDrop = 255;

bool IsRoot() {
    return ::geteuid() == 0;
}

// Runs body as a user without root's bypass of permissions: when the tests run as root, in a
// child process as nobody with the given supplementary groups (reporting body's answer as its
// exit status, since the child must not touch the assertions); otherwise right here.
int Unprivileged(const std::function<int()>& body, const std::vector<gid_t>& groups = {}) {
    // A non-root user already meets permission checks, so no fork is needed.
    if (!IsRoot()) {
        return body();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups, then group ID, then user ID: once the user ID is no longer root, the process may
        // no longer change its groups or group ID.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(Nobody) != 0 ||
            ::setuid(Nobody) != 0) {
            ::_exit(CouldNotDrop);
        }
        ::_exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1, which no test
    // expects, so the assertion that follows fails.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A file or folder that root prepared goes to nobody, who will save it.
void GiveToNobody(const std::string& name) {
    // As non-root the test user already owns what it made, and could not chown anyway.
    if (IsRoot()) {
        ASSERT_EQ(::chown(name.c_str(), Nobody, Nobody), 0);
    }
}

void SetMode(const std::string& name, mode_t mode) {
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
}

// Every fault is tried with and without unnamed temporary files and with backups off and on. After
// each failure the file must still read "old" and no temporary name may remain.
TEST(FileIo, FailedWriteLeavesEveryOldByteInPlace) {
    struct Case {
        const char* name;
        TFileFaults faults;
    };
    std::vector<Case> cases;
    // Each case starts from default faults and changes only what its lambda sets.
    const auto add = [&cases](const char* name, auto edit) {
        TFileFaults f;
        edit(f);
        cases.push_back({name, f});
    };
    add("disk full after 3 bytes", [](TFileFaults& f) { f.WriteFailAfter = 3; });
    add("disk full at once", [](TFileFaults& f) { f.WriteFailAfter = 0; });
    add("flush to disk fails", [](TFileFaults& f) { f.FailSync = true; });
    add("new file cannot be created", [](TFileFaults& f) { f.FailCreate = true; });
    add("final rename fails", [](TFileFaults& f) { f.FailReplace = true; });
    // With hard links unavailable and the final rename failing, both ways of putting the new file
    // in place are shut.
    add("no hard links, final rename fails", [](TFileFaults& f) {
        f.FailLink = true;
        f.FailReplace = true;
    });

    for (const bool unnamed : {true, false}) {
        for (const bool backup : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (backup ? ", backups on" : ", backups off") +
                             (unnamed ? "" : ", no unnamed files"));
                TFileFaults faults = c.faults;
                // Setting this forces the save to use a named temporary file, whose leftovers
                // would show in `Names`.
                faults.NoUnnamedFile = !unnamed;
                TTempFolder dir;
                WriteBytes(dir / "report.txt", "old");
                // A distinct old backup shows whether a failed save disturbed it.
                WriteBytes(dir / "report.~tx", "older");
                EXPECT_FALSE(Write(dir / "report.txt", backup, faults));
                EXPECT_EQ(ReadBytes(dir / "report.txt"), "old");
                // Nothing left behind but the file and (when made) its backup.
                const auto names = dir.Names();
                // Any temporary file left behind would be an extra name here.
                for (const std::string& n : names) {
                    EXPECT_TRUE(n == "report.txt" || n == "report.~tx") << n;
                }
                // With backups on, the backup may already have been replaced before the failure,
                // so its contents are only checked when backups are off.
                if (!backup) {
                    EXPECT_EQ(ReadBytes(dir / "report.~tx"), "older");
                }
            }
        }
    }
}

TEST(FileIo, BackupKeepsThePreviousVersion) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "rename");
        TTempFolder dir;
        TFileFaults faults;
        // Failing the link makes the backup be kept by renaming instead of linking.
        faults.FailLink = !links;
        WriteBytes(dir / "report.txt", "first");
        WriteBytes(dir / "report.~tx", "ancient");
        ASSERT_TRUE(Write(dir / "report.txt", true, faults));
        EXPECT_EQ(ReadBytes(dir / "report.txt"), NewBytes);
        EXPECT_EQ(ReadBytes(dir / "report.~tx"), "first");
        // The old backup "ancient" is gone and nothing else was made.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"report.txt", "report.~tx"}));
    }
}

// Backups are on, yet a file that did not exist gets none.
TEST(FileIo, NewFileGetsNoBackupAndTheUsualMode) {
    TTempFolder dir;
    ASSERT_TRUE(Write(dir / "fresh.bin", true));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"fresh.bin"});
    // umask can only be read by setting it, so it is set to 0 and at once restored; with a mask of
    // 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "fresh.bin").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST(FileIo, KeepsPermissionBits) {
    TTempFolder dir;
    WriteBytes(dir / "script.sh", "old");
    // Execute bits and an unusual group and other part show whether the new file copies the old
    // mode.
    fs::permissions(dir / "script.sh", static_cast<fs::perms>(0751));
    ASSERT_TRUE(Write(dir / "script.sh", false));
    EXPECT_EQ(fs::status(dir / "script.sh").permissions(), static_cast<fs::perms>(0751));
}

TEST(FileIo, RefusesWhatCannotBeWritten) {
    TTempFolder dir;
    WriteBytes(dir / "readonly.bin", "old");
    // The folder would take a new file, but a 0444 file must still be refused, with no backup or
    // temporary name made.
    fs::permissions(dir / "readonly.bin", static_cast<fs::perms>(0444));
    EXPECT_FALSE(Write(dir / "readonly.bin", true));
    EXPECT_EQ(ReadBytes(dir / "readonly.bin"), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"readonly.bin"});

    // A missing parent folder, a folder under the name and an empty name each fail; the folder
    // stays a folder.
    EXPECT_FALSE(Write(dir / "missing-folder/x.bin", false));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(Write(dir / "folder", false));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(Write("", false));
}

TEST(FileIo, WritesThroughASymbolicLink) {
    TTempFolder dir;
    WriteBytes(dir / "real.bin", "old");
    fs::create_symlink("real.bin", dir / "link.bin");
    // The link is followed: the link itself stays a link, the target gets the bytes, and the
    // backup is named after the target.
    ASSERT_TRUE(Write(dir / "link.bin", true));
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_EQ(ReadBytes(dir / "real.bin"), NewBytes);
    EXPECT_EQ(ReadBytes(dir / "real.~bi"), "old");
}

TEST(FileIo, BackupNameThatIsTheFileItselfIsSkipped) {
    // x.~~~ backs up to x.~~~: deleting "the old backup" would delete the file.
    TTempFolder dir;
    // The test needs the backup name to be this same name.
    WriteBytes(dir / "x.~~~", "old");
    ASSERT_TRUE(Write(dir / "x.~~~", true));
    EXPECT_EQ(ReadBytes(dir / "x.~~~"), NewBytes);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"x.~~~"});
}

// A pipe or a device under the name would be replaced by a plain file: it is refused and left
// as it is, with nothing made beside it.
void ExpectRefusedAndUntouched(const TTempFolder& dir, const std::string& name) {
    // Inode and type are taken with lstat, so for a link the link itself is compared, not what it
    // points to.
    const std::vector<std::string> before = dir.Names();
    struct stat old {};
    ASSERT_EQ(::lstat((dir / name).c_str(), &old), 0);
    EXPECT_FALSE(Write(dir / name, true));
    struct stat now {};
    ASSERT_EQ(::lstat((dir / name).c_str(), &now), 0);
    // A replacement by a plain file would change the inode and the type bits.
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(dir.Names(), before);
}

TEST(FileIo, RefusesAPipe) {
    TTempFolder dir;
    // Refused both directly and through a link that points at it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "link");
    for (const char* name : {"pipe", "link"}) {
        SCOPED_TRACE(name);
        ExpectRefusedAndUntouched(dir, name);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST(FileIo, RefusesADeviceNode) {
    TTempFolder dir;
    // Making a device node needs privilege: EPERM skips the test, while any other error fails it.
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(errno, EPERM);
        GTEST_SKIP() << "device nodes cannot be made here";
    }
    ExpectRefusedAndUntouched(dir, "null");
    // The device numbers are unchanged.
    EXPECT_EQ(Stat(dir / "null").st_rdev, makedev(1, 3));
}

// A folder of mode 0555 takes no new file, so the save must rewrite the existing inode. The new
// contents are shorter, longer or empty, so the write must also set the length. The same inode,
// the 0644 mode and a single name must remain.
TEST(FileIo, WritesInPlaceWhereTheFolderTakesNoNewFile) {
    const std::pair<std::string, std::string> contents[] = {
        {"old bytes, a good deal longer than the new", "shorter"},
        {"old", NewBytes},
        {"old", ""},
    };
    for (const bool backup : {false, true}) {
        for (const auto& [before, after] : contents) {
            SCOPED_TRACE(before + " -> " + after + (backup ? ", backups on" : ""));
            TTempFolder dir;
            const std::string file = dir / "report.txt";
            WriteBytes(file, before);
            // Nobody must be able to write the file itself, since the folder will not let it make
            // another.
            GiveToNobody(file);
            SetMode(file, 0644);
            SetMode(dir.Path, 0555);
            const ino_t inode = Stat(file).st_ino;

            // Root would ignore the folder's mode, so the save runs as nobody.
            const int status = Unprivileged([&] { return SaveStatus(file, after, backup); });
            if (status == CouldNotDrop) {
                GTEST_SKIP() << "cannot change to an unprivileged user";
            }
            // strerror turns the child's errno into readable text when the status is not 0.
            EXPECT_EQ(status, 0) << std::strerror(status);
            EXPECT_EQ(ReadBytes(file), after);
            EXPECT_EQ(Stat(file).st_ino, inode);
            EXPECT_EQ(Stat(file).st_mode & 07777, 0644u);
            EXPECT_EQ(dir.Names(), std::vector<std::string>{"report.txt"});
        }
    }
}

// Each case expects EACCES and an unchanged folder.
TEST(FileIo, UnprivilegedUserIsRefusedWhatItCannotWrite) {
    struct Case {
        const char* name;
        mode_t folderMode;
        bool fileExists;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", 0755, true},
        {"read-only file in a read-only folder", 0555, true},
        {"new file in a read-only folder", 0555, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder dir;
        const std::string file = dir / "report.txt";
        if (c.fileExists) {
            WriteBytes(file, "old");
            GiveToNobody(file);
            SetMode(file, 0444);
        }
        // Giving the folder to nobody means the 0755 case could make a new file there. The refusal
        // in that case must then come from the file's 0444 mode.
        GiveToNobody(dir.Path);
        SetMode(dir.Path, c.folderMode);
        const std::vector<std::string> before = dir.Names();

        const int status = Unprivileged([&] { return SaveStatus(file, NewBytes, true); });
        if (status == CouldNotDrop) {
            GTEST_SKIP() << "cannot change to an unprivileged user";
        }
        EXPECT_EQ(status, EACCES) << std::strerror(status);
        EXPECT_EQ(dir.Names(), before);
        if (c.fileExists) {
            EXPECT_EQ(ReadBytes(file), "old");
        }
    }
}

// Replacing a hard-linked file by rename would split its names apart, so it is written in place:
// same inode, two links, both names read the new bytes.
TEST(FileIo, HardLinkedFileIsWrittenInPlace) {
    const std::string old = "old bytes, a good deal longer than the new";
    struct Case {
        const char* name;
        bool backup;
        std::string otherName;
        std::string backupAfter; // what report.~tx holds after the save
    };
    // In the third case the backup name is the other link itself, so it shares the inode and reads
    // `NewBytes`; no separate backup is made.
    const Case cases[] = {
        {"backups off", false, "other.txt", "older"},
        {"backups on", true, "other.txt", old},
        {"the other name is the backup name", true, "report.~tx", NewBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder dir;
        const std::string file = dir / "report.txt";
        WriteBytes(file, old);
        SetMode(file, 0640);
        if (c.otherName != "report.~tx") {
            WriteBytes(dir / "report.~tx", "older");
        }
        fs::create_hard_link(file, dir / c.otherName);
        const ino_t inode = Stat(file).st_ino;

        ASSERT_TRUE(Write(file, c.backup)) << std::strerror(errno);
        EXPECT_EQ(ReadBytes(file), NewBytes);
        EXPECT_EQ(ReadBytes(dir / c.otherName), NewBytes);
        EXPECT_EQ(Stat(file).st_ino, inode);
        EXPECT_EQ(Stat(file).st_nlink, 2u);
        EXPECT_EQ(ReadBytes(dir / "report.~tx"), c.backupAfter);
        if (c.backup) {
            // A backup takes the file's mode, here 0640; in the third case it is the file.
            EXPECT_EQ(Stat(dir / "report.~tx").st_mode & 07777, 0640u);
        }
        // The expected names: the other link sorts before `report.txt` when it is `other.txt`.
        std::vector<std::string> names = {"report.txt", "report.~tx"};
        if (c.otherName != "report.~tx") {
            names.insert(names.begin(), c.otherName);
        }
        EXPECT_EQ(dir.Names(), names);
    }
}

// In-place saves that fail must keep both links and add no name, and must leave errno set to the
// fault's error.
TEST(FileIo, FailedInPlaceWrite) {
    const std::string old = "old bytes, a good deal longer than the new";
    struct Case {
        const char* name;
        TFileFaults faults;
        int error;
        // Only a failed reserve is known to come before any write, and also before the old backup
        // is touched.
        bool unchanged; // the failure comes before any old byte is overwritten
    };
    std::vector<Case> cases;
    const auto add = [&cases](const char* name, int error, bool unchanged, auto edit) {
        TFileFaults f;
        edit(f);
        cases.push_back({name, f, error, unchanged});
    };
    add("no room to reserve", ENOSPC, true, [](TFileFaults& f) { f.FailReserve = true; });
    add("disk full after 3 bytes", ENOSPC, false, [](TFileFaults& f) { f.WriteFailAfter = 3; });
    add("flush to disk fails", EIO, false, [](TFileFaults& f) { f.FailSync = true; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder dir;
        const std::string file = dir / "report.txt";
        WriteBytes(file, old);
        WriteBytes(dir / "report.~tx", "older");
        fs::create_hard_link(file, dir / "other.txt");

        // Reset, so that a stale errno from earlier cannot match by chance.
        errno = 0;
        EXPECT_FALSE(Write(file, true, c.faults));
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(Stat(file).st_nlink, 2u);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"other.txt", "report.txt", "report.~tx"}));
        if (c.unchanged) {
            EXPECT_EQ(ReadBytes(file), old);
            EXPECT_EQ(ReadBytes(dir / "report.~tx"), "older");
        }
    }
}

// Nobody may write the root-owned file through the group and the group-writable folder, but cannot
// give a new file to root. The file ends up owned by nobody, which shows it was replaced, yet it
// keeps the group and every mode bit.
TEST(FileIo, KeepsTheGroupWhereTheOwnerCannotBeKept) {
    if (!IsRoot()) {
        GTEST_SKIP() << "only root can give the file to another owner";
    }
    // A group the child gets as a supplementary group, shared by the file and the folder.
    constexpr gid_t Share = 4242;
    // 02775: a chown after the chmod would clear the set-group-ID bit.
    for (const mode_t mode : {0664u, 02775u}) {
        SCOPED_TRACE(mode);
        TTempFolder dir;
        const std::string file = dir / "shared.bin";
        WriteBytes(file, "old");
        ASSERT_EQ(::chown(file.c_str(), 0, Share), 0);
        SetMode(file, mode);
        ASSERT_EQ(::chown(dir.Path.c_str(), 0, Share), 0);
        SetMode(dir.Path, 0775);

        // The child is given the group in its supplementary list, so group write permission
        // applies to it.
        const int status = Unprivileged([&] { return SaveStatus(file, NewBytes, false); }, {Share});
        if (status == CouldNotDrop) {
            GTEST_SKIP() << "cannot change to an unprivileged user";
        }
        EXPECT_EQ(status, 0) << std::strerror(status);
        EXPECT_EQ(ReadBytes(file), NewBytes);
        const struct stat st = Stat(file);
        // Owned by nobody, so a new file was made rather than the old one rewritten in place.
        EXPECT_EQ(st.st_uid, Nobody);
        EXPECT_EQ(st.st_gid, Share);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

TEST(FileIo, SavesANameNearTheLengthLimit) {
    // A temporary name formed by adding a few bytes to a 250-byte name would pass the 255-byte
    // name limit common to Linux file systems. The save must still succeed both with and without
    // unnamed files.
    const std::string stem(246, 'n'); // with ".bin", 250 bytes
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed new file" : "no unnamed files");
        TTempFolder dir;
        WriteBytes(dir / (stem + ".bin"), "old");
        TFileFaults faults;
        faults.NoUnnamedFile = !unnamed;
        ASSERT_TRUE(Write(dir / (stem + ".bin"), true, faults)) << std::strerror(errno);
        EXPECT_EQ(ReadBytes(dir / (stem + ".bin")), NewBytes);
        // The backup name is the stem plus ".~bi", also 250 bytes.
        EXPECT_EQ(ReadBytes(dir / (stem + ".~bi")), "old");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{stem + ".bin", stem + ".~bi"}));
    }
}

TEST(FileIo, KilledSaveLeavesOnlyTheOldFile) {
    TTempFolder dir;
    const std::string file = dir / "big.bin";
    WriteBytes(file, "old");
    // 16 MiB, so the kill lands while most of the bytes are still unwritten.
    const std::vector<std::uint8_t> big(16 << 20, 0x5a);

    const pid_t child = ::fork();
    if (child == 0) {
        TFileFaults faults;
        // The first report of written bytes kills the child mid-save, leaving no chance to clean
        // up.
        faults.AfterWrite = [](std::int64_t) { ::raise(SIGKILL); };
        WriteFileReplacing(file, big.data(), static_cast<std::int64_t>(big.size()), true, faults);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // No temporary file may be visible after the kill, and the old bytes stay.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(ReadBytes(file), "old");
}

TEST(FileIo, OpenRefusesWhatIsNoDocument) {
    TTempFolder dir;
    WriteBytes(dir / "ok.bin", "abc");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    { std::ofstream big(dir / "big.bin", std::ios::binary); }
    fs::resize_file(dir / "big.bin", 4097); // sparse: costs no disk

    TFileFaults refuse;
    // The hook answers the errno that the open fails with.
    refuse.OpenForRead = [](const std::string&) { return EACCES; };
    // Refused in order: a missing name, a folder, a pipe, a file one byte over the 4096-byte
    // limit, and an open failed by the hook.
    const std::pair<std::string, const TFileFaults*> refused[] = {
        {dir / "missing.bin", nullptr}, {dir / "folder", nullptr}, {dir / "pipe", nullptr},
        {dir / "big.bin", nullptr},     {dir / "ok.bin", &refuse},
    };
    const TFileFaults none;
    for (const auto& [name, faults] : refused) {
        TReadFile f;
        EXPECT_FALSE(f.Open(name, 4096, faults ? *faults : none)) << name;
    }
    TReadFile f;
    ASSERT_TRUE(f.Open(dir / "ok.bin", 4096, none));
    EXPECT_EQ(f.Size(), 3);
    std::uint8_t buf[3];
    EXPECT_TRUE(f.ReadExactly(buf, 3, none));
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0);
}

TEST(FileIo, ReadFailsOnErrorAndOnAShortFile) {
    TTempFolder dir;
    WriteBytes(dir / "ok.bin", "abcdef");
    TFileFaults faults;
    // The read fails once it would go past the second byte, so a read of 6 fails.
    faults.ReadFailAfter = 2;
    std::uint8_t buf[16];
    {
        TReadFile f;
        ASSERT_TRUE(f.Open(dir / "ok.bin", 100, {}));
        EXPECT_FALSE(f.ReadExactly(buf, 6, faults));
    }
    TReadFile f;
    ASSERT_TRUE(f.Open(dir / "ok.bin", 100, {}));
    // Asking for 7 bytes from a 6-byte file fails.
    EXPECT_FALSE(f.ReadExactly(buf, 7, {})); // the file ends before
}

// A read goes to the end the file has, not to the size it gave when it was opened; a file that
// ends before that size shrank while it was read, which fails. The fault seam fails a read only
// where the file holds a byte more.
TEST(FileIo, ReadGoesToTheEndOfTheFile) {
    struct Case {
        const char* Name;
        std::string Said; // the file when it is opened
        std::string Now;  // and when it is read
        std::int64_t ReadFailAfter;
        std::int64_t Skip;    // read first
        std::int64_t Read;    // what a read of 16 bytes answers after that
        std::int64_t Counted; // what CountToEnd answers instead
    };
    const Case cases[] = {
        {"as it said", "abcdef", "abcdef", -1, 0, 6, 6},
        {"grown", "abcdef", "abcdefghij", -1, 0, 10, 10},
        {"grown, counted from the middle", "abcdef", "abcdefghij", -1, 2, 8, 8},
        {"empty, then filled", "", "abc", -1, 0, 3, 3},
        {"shrunk", "abcdef", "abc", -1, 0, -1, 6},
        {"the seam at the end", "abcdef", "abcdef", 6, 0, 6, 6},
        // Counting passes over the bytes the file said it has without reading them.
        {"the seam before the end", "abcdef", "abcdef", 5, 0, -1, 6},
        {"the seam at the size it said, and it grew", "abcdef", "abcdefg", 6, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder dir;
        const std::string name = dir / "f.bin";
        // Each case runs twice from a fresh file: once reading 16 bytes and once counting to the
        // end.
        for (const bool count : {false, true}) {
            WriteBytes(name, c.Said);
            TFileFaults faults;
            faults.ReadFailAfter = c.ReadFailAfter;
            TReadFile f;
            ASSERT_TRUE(f.Open(name, 100, {}));
            // Rewritten in place: the same file, now of another length.
            std::ofstream(name, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc)
                << c.Now;
            std::uint8_t buf[16] = {};
            // Skipping 0 bytes must succeed too.
            ASSERT_TRUE(f.ReadExactly(buf, c.Skip, faults));
            if (count) {
                // In "shrunk", counting passes over the 6 bytes the file said it had without
                // reading them, so it answers 6 where a read fails.
                EXPECT_EQ(f.CountToEnd(faults), c.Counted);
            } else {
                const std::int64_t n = f.Read(buf, 16, faults);
                EXPECT_EQ(n, c.Read);
                if (n > 0) {
                    // Only the bytes after the skip are compared, for example "cdefghij" in the
                    // case that skips 2.
                    EXPECT_EQ(std::string(buf, buf + n), c.Now.substr(c.Skip));
                }
            }
        }
    }
    // The files of /proc say they are empty.
    const std::string version = ReadBytes("/proc/version");
    TReadFile f;
    ASSERT_TRUE(f.Open("/proc/version", 100, {}));
    EXPECT_EQ(f.Size(), 0);
    EXPECT_EQ(f.CountToEnd({}), static_cast<std::int64_t>(version.size()));
}

// Byte i is i*7 + i/251 modulo 256, for example 0, 7, 14 for i = 0, 1, 2. The added i/251 shifts
// the sequence every 251 bytes, so a misplaced slice differs from the right one.
std::string Pattern(std::size_t n) {
    std::string bytes(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

// Rooms are filled in turn, however many (more than one system call takes) and however short,
// and the fault seam counts the bytes into the file across them.
TEST(FileIo, ReadsIntoRoomsInTurn) {
    // 3000 rooms of 0 to 6 bytes, laid out back to front in one block.
    std::vector<std::int64_t> lengths;
    // The lengths 0 to 6 repeat 428 full times plus 0, 1, 2, 3, so the total is 428*21 + 6 = 8994,
    // with zero-length rooms among them.
    std::int64_t total = 0;
    for (int i = 0; i < 3000; ++i) {
        lengths.push_back(i % 7);
        total += i % 7;
    }
    struct Case {
        const char* Name;
        std::int64_t File;
        std::int64_t ReadFailAfter;
        std::int64_t Answer;
    };
    const Case cases[] = {
        {"as long as the rooms", total, -1, total},
        {"longer: the rest stays for the next read", total + 10, -1, total},
        {"shorter", total - 1234, -1, total - 1234},
        {"the seam inside a room", total, 1234 * 3 + 1, -1},
        {"the seam at the end of the file", total, total, total},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder dir;
        const std::string file = Pattern(static_cast<std::size_t>(c.File));
        WriteBytes(dir / "f.bin", file);
        std::vector<std::uint8_t> block(static_cast<std::size_t>(total), 0xEE);
        std::vector<TContents::TRoom> rooms;
        // The first room sits at the end of the block, so memory order is the reverse of file
        // order, and a read that treated the rooms as one run would misplace bytes.
        std::int64_t end = total;
        for (const std::int64_t length : lengths) {
            end -= length;
            rooms.push_back({block.data() + end, length});
        }
        TFileFaults faults;
        faults.ReadFailAfter = c.ReadFailAfter;
        TReadFile f;
        ASSERT_TRUE(f.Open(dir / "f.bin", total + 100, {}));
        // The answer is the number of bytes read into the rooms, or -1 on failure.
        ASSERT_EQ(f.Read(rooms, faults), c.Answer);
        if (c.Answer < 0) {
            continue;
        }
        std::string read;
        for (const TContents::TRoom& room : rooms) {
            read.append(room.Bytes, room.Bytes + room.Length);
        }
        EXPECT_EQ(read.substr(0, static_cast<std::size_t>(c.Answer)),
                  file.substr(0, static_cast<std::size_t>(c.Answer)));
        // Bytes past the answer keep the 0xEE fill, so the read wrote nothing beyond what it
        // reported.
        EXPECT_EQ(read.substr(static_cast<std::size_t>(c.Answer)),
                  std::string(static_cast<std::size_t>(total - c.Answer), '\xEE'));
        std::uint8_t rest[16];
        // What the rooms could not hold stays for the next read: 10 bytes in the longer case, none
        // otherwise.
        EXPECT_EQ(f.Read(rest, 16, faults), c.File - c.Answer);
    }
}

// A save gathers the runs of its source into calls of at most 1 MiB, whatever their lengths, and
// a full disk in the middle of a run fails it like any other.
TEST(FileIo, WritesASourceOfManyRuns) {
    // 3 MiB plus 12345 bytes: the save needs more than three 1 MiB calls, and the last is partial.
    const std::string bytes = Pattern((3 << 20) + 12345);
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Runs of 1 to 37 bytes, so that a call gathers more than the system takes at once.
    const TByteSource source{
        size, [&bytes, size](std::int64_t p) {
            const std::int64_t length = std::min(1 + p % 37, size - p);
            return std::pair(reinterpret_cast<const std::uint8_t*>(bytes.data()) + p, length);
        }};
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "a new file");
        TTempFolder dir;
        const std::string file = dir / "big.bin";
        WriteBytes(file, "old");
        if (inPlace) {
            // A second link makes the save write in place, as the hard-link test shows.
            fs::create_hard_link(file, dir / "other.bin");
        }
        std::vector<std::int64_t> written;
        TFileFaults faults;
        // The hook receives the running total of bytes written, so the final value equals the
        // size.
        faults.AfterWrite = [&written](std::int64_t n) { written.push_back(n); };
        ASSERT_TRUE(WriteFileReplacing(file, source, false, faults)) << std::strerror(errno);
        EXPECT_EQ(ReadBytes(file), bytes);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), size);
        std::int64_t before = 0;
        for (const std::int64_t n : written) {
            // Each step between reports is one call, at most 1 MiB.
            EXPECT_LE(n - before, std::int64_t{1} << 20);
            before = n;
        }

        WriteBytes(file, "old");
        faults = {};
        // 1 MiB + 37011 bytes, inside the second call and inside a run.
        faults.WriteFailAfter = (1 << 20) + 1000 * 37 + 11;
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing(file, source, false, faults));
        EXPECT_EQ(errno, ENOSPC);
        // An in-place save may already have overwritten the old bytes, so they are checked only
        // when a new file was made.
        if (!inPlace) {
            EXPECT_EQ(ReadBytes(file), "old");
        }
    }
}

} // namespace
