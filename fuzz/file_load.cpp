// Loading a file into the document, over arbitrary bytes and with every failure the file system
// seam can make: the document holds exactly the file's bytes with the marks cleared or kept as
// the option says; a file that cannot be opened or is too large, and a refused close query,
// leave the document as it was; a read that fails halfway leaves an empty unnamed document, and so
// does a memory shortage unless the file fits in the old document's place. A loaded document saved
// again gives the same bytes. TReadFile on its own reads any split of the file exactly, into one
// block or into rooms, and refuses a file above its limit.

#include "files/file_commands.h"
#include "fuzz_check.h"
#include "fuzz_document.h"
#include "fuzz_temp.h"
#include "support/recording_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

enum TFault { fNone, fOpen, fReadHalfway, fTooLarge, fNoMemory, fFolder, fMissing, fCount };

const std::string& TooLargeFile() {
    // Sparse, so it costs nothing on disk.
    static const std::string name = [] {
        const std::string n = FuzzTemp::Path("too-large.bin");
        const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        FUZZ_CHECK(fd >= 0);
        FUZZ_CHECK(::ftruncate(fd, std::int64_t{TByteDocument::MaxSize} + 1) == 0);
        ::close(fd);
        return n;
    }();
    return name;
}

// TReadFile alone: the limit, and reads in pieces of any size.
void CheckReadFile(const std::string& name, const Bytes& bytes, FuzzedDataProvider& in) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::int64_t limit = in.ConsumeIntegralInRange<std::int64_t>(0, size + 2);
    TReadFile file;
    const bool opened = file.Open(name, limit, TFileFaults{});
    FUZZ_CHECK(opened == (size <= limit));
    if (!opened) {
        return;
    }
    FUZZ_CHECK(file.Size() == size);
    Bytes read(bytes.size() + 64, 0xA5);
    std::int64_t at = 0;
    while (at < size) {
        const std::int64_t n = in.ConsumeIntegralInRange<std::int64_t>(1, size - at);
        if (in.ConsumeBool()) {
            FUZZ_CHECK(file.ReadExactly(read.data() + at, n, TFileFaults{}));
        } else {
            // The same stretch into rooms of any lengths, empty ones included.
            std::vector<TContents::TRoom> rooms;
            for (std::int64_t left = n; left > 0;) {
                const std::int64_t length = in.ConsumeIntegralInRange<std::int64_t>(0, left);
                rooms.push_back({read.data() + at + (n - left), length});
                left -= length;
                if (in.remaining_bytes() == 0 && left > 0) {
                    rooms.push_back({read.data() + at + (n - left), left});
                    left = 0;
                }
            }
            FUZZ_CHECK(file.Read(rooms, TFileFaults{}) == n);
        }
        at += n;
    }
    FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), read.begin()));
    FUZZ_CHECK(read[bytes.size()] == 0xA5);
    // Nothing is left: a read beyond the end fails.
    FUZZ_CHECK(!file.ReadExactly(read.data(), in.ConsumeIntegralInRange(1, 40), TFileFaults{}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static const std::string fileName = FuzzTemp::Path("loaded.bin");
    static const std::string savedName = FuzzTemp::Path("saved.bin");
    static const std::string folderName = [] {
        const std::string n = FuzzTemp::Path("folder");
        ::mkdir(n.c_str(), 0700);
        return n;
    }();

    TEditorFixture f;
    TFileCommands cmd(f.State);
    f.State.Settings.KeepMarksOnLoad = in.ConsumeBool();
    f.State.Settings.OverwriteWarning = false;
    f.State.Settings.CreateBackUp = false;

    // The document before: some bytes and marks, perhaps changed.
    const TFuzzDocument old = ConsumeDocument(in, 300, 0x5A, 7);
    const Bytes& oldBytes = old.Bytes;
    const Bytes& oldMarks = old.Marks;
    const std::size_t oldSize = oldBytes.size();
    if (old.ChunkSize > 0) {
        f.Doc.SetChunkSize(old.ChunkSize);
    }
    f.Load(oldBytes, oldMarks);
    cmd.SetDocumentName("/previous/name.bin");
    const int answer = in.PickValueInArray({0, mrNo, mrCancel, mrYes});
    if (answer != 0) {
        f.Doc.CountChanges(in.ConsumeIntegralInRange(1, 1000));
        f.Host.Answers.push_back(answer);
    }
    const std::int32_t oldChangeCount = f.Doc.ChangeCount();
    const std::size_t readFailAfter = in.ConsumeIntegral<std::uint16_t>();
    const auto fault = static_cast<TFault>(in.ConsumeIntegralInRange<int>(0, fCount + 3) % fCount);
    const std::size_t readFileBytes = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    const Bytes readFileScript = in.ConsumeBytes<std::uint8_t>(readFileBytes);

    const Bytes bytes = in.ConsumeRemainingBytes<std::uint8_t>();
    FuzzTemp::Write(fileName, bytes.data(), bytes.size());

    std::string name = fileName;
    switch (fault) {
    case fOpen:
        cmd.Faults.OpenForRead = [](const std::string&) { return EACCES; };
        break;
    case fReadHalfway:
        cmd.Faults.ReadFailAfter = static_cast<std::int64_t>(readFailAfter % (bytes.size() + 2));
        break;
    case fTooLarge:
        name = TooLargeFile();
        break;
    case fNoMemory:
        f.Doc.AllocationHook = [](std::size_t) { return false; };
        break;
    case fFolder:
        name = folderName;
        break;
    case fMissing:
        name = FuzzTemp::Path("missing.bin");
        break;
    default:
        break;
    }

    cmd.LoadDocument(name);

    const bool asked = answer != 0;
    const bool mayDiscard = !asked || answer == mrNo;
    const bool cannotOpen =
        fault == fOpen || fault == fTooLarge || fault == fFolder || fault == fMissing;
    const bool readFails =
        (fault == fReadHalfway &&
         cmd.Faults.ReadFailAfter < static_cast<std::int64_t>(bytes.size())) ||
        // A file that fits in the old document's place is read over it, which needs no memory.
        (fault == fNoMemory && bytes.size() > oldSize);
    // Yes saves first, to the previous name, which cannot be written here.
    FUZZ_CHECK(f.Host.Messages.size() == (asked ? 1u : 0u) + (answer == mrYes ? 1u : 0u) +
                                             (mayDiscard && (cannotOpen || readFails) ? 1u : 0u));
    if (answer == mrYes) {
        FUZZ_CHECK(f.Host.Messages.back().Text == "Writing failed!");
    }

    if (!mayDiscard || cannotOpen) {
        // As it was, name and history included.
        FUZZ_CHECK(f.DataBytes() == oldBytes);
        FUZZ_CHECK(f.MarkCodes() == oldMarks);
        FUZZ_CHECK(f.Doc.ChangeCount() == oldChangeCount);
        FUZZ_CHECK(cmd.DocumentName() == "/previous/name.bin");
        if (mayDiscard) {
            FUZZ_CHECK(f.Host.Messages.back().Text == "Reading failed!");
        }
        return 0;
    }
    FUZZ_CHECK(f.Doc.ChangeCount() == 0);
    FUZZ_CHECK(f.Geo.TopLine == 0);
    if (readFails) {
        FUZZ_CHECK(f.Host.Messages.back().Text == "Reading failed!");
        FUZZ_CHECK(f.Doc.Size() == 0 && f.Doc.MarkMemory() == 0);
        FUZZ_CHECK(cmd.DocumentName().empty());
        return 0;
    }

    // Loaded: exactly the file's bytes, with no marks held unless some were kept.
    FUZZ_CHECK(f.DataBytes() == bytes);
    FUZZ_CHECK(f.State.Settings.KeepMarksOnLoad || f.Doc.MarkMemory() == 0);
    FUZZ_CHECK(cmd.DocumentName() == name);
    const Bytes marks = f.MarkCodes();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool kept = f.State.Settings.KeepMarksOnLoad && i < oldSize;
        FUZZ_CHECK(marks[i] == (kept ? oldMarks[i] : 0));
    }

    FuzzedDataProvider script(readFileScript.data(), readFileScript.size());
    CheckReadFile(fileName, bytes, script);

    // Saved again: the same bytes.
    f.Doc.AllocationHook = nullptr;
    cmd.Faults = TFileFaults{};
    FUZZ_CHECK(cmd.SaveDocument(savedName, false));
    FUZZ_CHECK(FuzzTemp::Read(savedName) == std::string(bytes.begin(), bytes.end()));
    FUZZ_CHECK(cmd.DocumentName() == savedName);
    return 0;
}
