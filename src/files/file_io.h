#pragma once

#include "core/byte_document.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

// Failures a test can make the file system produce where a real one might (a full disk, an
// unreadable file), so that every failure path can be run.
struct TFileFaults {
    // Called with the name before a file is opened for reading; a non-zero errno makes the open
    // fail with it.
    std::function<int(const std::string&)> OpenForRead;
    // Called with the name once a file was opened for reading and its size taken.
    std::function<void(const std::string&)> AfterOpenForRead;
    // A read fails with EIO once it reaches this many bytes into the file and the file holds
    // more (-1: never).
    std::int64_t ReadFailAfter = -1;
    // A write fails with ENOSPC once this many bytes were written (-1: never).
    std::int64_t WriteFailAfter = -1;
    // Called after each chunk written to the file with the number of bytes written so far.
    std::function<void(std::int64_t)> AfterWrite;
    bool FailCreate = false;    // creating the new file fails with ENOSPC (a full disk or quota)
    bool NoUnnamedFile = false; // the file system has no O_TMPFILE (it fails with EOPNOTSUPP)
    bool FailReserve = false;   // reserving the space for an in-place write fails with ENOSPC
    bool FailSync = false;      // flushing it to disk fails with EIO
    bool FailLink = false;      // hard links are refused (EPERM), as on some file systems
    bool FailReplace = false;   // putting the new file in place of the old one fails
};

// A regular file opened for reading, closed when this goes.
class TReadFile {
public:
    TReadFile() = default;
    ~TReadFile();
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    // Opens name when it is a regular file of at most maxSize bytes.
    bool Open(const std::string& name, std::int64_t maxSize, const TFileFaults& faults);
    // The size the file gave when it was opened. Some say less than they hold (the files of
    // /proc say 0) or grow while they are read: only reading to the end tells.
    std::int64_t Size() const { return FileSize; }
    // Reads n bytes into dest, fewer only where the file ends; -1 on a read error, and when the
    // file ends before the size it gave (it shrank while it was read).
    std::int64_t Read(std::uint8_t* dest, std::int64_t n, const TFileFaults& faults);
    // The same into several rooms in turn (those of a document being put together), each
    // filled before the next, with as few system calls as they allow.
    std::int64_t Read(std::span<const TContents::TRoom> rooms, const TFileFaults& faults);
    // Reads exactly n bytes into dest; false on a read error or when the file ends sooner.
    bool ReadExactly(std::uint8_t* dest, std::int64_t n, const TFileFaults& faults);
    // Starts reading from the beginning again; false when the file cannot go back.
    bool Rewind();
    // The number of bytes from here to the end of the file, which are passed over: those up to
    // the size given at opening unread, any beyond it read. -1 on a read error.
    std::int64_t CountToEnd(const TFileFaults& faults);

private:
    int Fd = -1;
    std::int64_t FileSize = 0;
    std::int64_t Position = 0; // where the next read starts
};

// The bytes a save writes: Size of them, handed out as runs that each lie together in memory.
struct TByteSource {
    std::int64_t Size = 0;
    // The run that starts at p (0 <= p < Size): where its bytes are and how many (at least one).
    std::function<std::pair<const std::uint8_t*, std::int64_t>(std::int64_t p)> RunFrom;

    // One block of size bytes.
    static TByteSource Block(const std::uint8_t* data, std::int64_t size) {
        return {size, [data, size](std::int64_t p) { return std::pair(data + p, size - p); }};
    }
};

// Whether an entry of that name exists that is not a folder (a file to ask about before it is
// overwritten).
bool FileExists(const std::string& name);

// Replaces the file name with the source's bytes so that a failure at any point leaves the old
// file whole under its own name: the bytes go to a new file in the same folder, which is flushed
// to disk and only then renamed over the old one. Where the file system allows, that new file has
// no name until it is complete, so that a save killed halfway leaves nothing behind. With backup,
// the old file is kept under its backup name (an older backup of that name is deleted first); a
// backup that cannot be made does not stop the save. The old file's owner (where we may), group
// and permission bits are kept. A symbolic link is written through, not replaced.
//
// Two kinds of target are overwritten in place instead (their space reserved first, so that a
// full disk leaves them unchanged; a failure later leaves them part written): a file with more
// than one name, so that every name sees the new bytes, and a writable file in a folder that
// takes no new file. Their backup is a copy of the old bytes.
//
// A target that is not writable fails as it would for a non-privileged user; one that is not a
// regular file (a pipe, a device) is refused and left alone.
//
// The bytes are written in calls of about 1 MiB, each gathering the source's runs.
bool WriteFileReplacing(const std::string& name, const TByteSource& source, bool backup,
                        const TFileFaults& faults);
inline bool WriteFileReplacing(const std::string& name, const std::uint8_t* data, std::int64_t size,
                               bool backup, const TFileFaults& faults) {
    return WriteFileReplacing(name, TByteSource::Block(data, size), backup, faults);
}
