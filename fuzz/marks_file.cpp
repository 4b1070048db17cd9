// Open marks over arbitrary marks files: the document's marks become those of the runs, up to
// the document's end, unmarked where no run reached; its bytes and size never change. A file
// without the identification text or one that cannot be opened leaves the marks as they were;
// a read that fails keeps what was read before it, without clearing the rest.

#include "fuzz_check.h"
#include "fuzz_temp.h"
#include "marks/marks_codec.h"
#include "marks/marks_file_commands.h"
#include "support/recording_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reader takes run bytes in blocks of this size; a block that cannot be read whole is lost.
constexpr std::size_t ReadBlock = 65536;

// The marks after reading runs over marks, run by run; clearRest unmarks what no run reached.
Bytes ModelRead(const Bytes& runs, Bytes marks, bool clearRest) {
    std::size_t at = 0;
    for (const std::uint8_t run : runs) {
        const std::size_t length = run / 8 + 1;
        const std::size_t fits = std::min(length, marks.size() - at);
        std::fill_n(marks.begin() + static_cast<std::ptrdiff_t>(at), fits, run % 8);
        at += fits;
        if (fits < length) {
            break;
        }
    }
    if (clearRest) {
        std::fill(marks.begin() + static_cast<std::ptrdiff_t>(at), marks.end(), 0);
    }
    return marks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static const std::string name = FuzzTemp::Path("marks.mrk");

    TEditorFixture f;
    TMarksFileCommands cmd(f.State);
    const std::size_t documentSize = in.ConsumeBool()
                                         ? in.ConsumeIntegralInRange<std::size_t>(0, 300)
                                         : in.ConsumeIntegralInRange<std::size_t>(0, 100000);
    Bytes bytes(documentSize);
    Bytes oldMarks(documentSize);
    const std::uint8_t fill = in.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t step = in.ConsumeIntegral<std::uint8_t>();
    for (std::size_t i = 0; i < documentSize; ++i) {
        bytes[i] = static_cast<std::uint8_t>(fill + i * step);
        oldMarks[i] = static_cast<std::uint8_t>((fill ^ (i * step / 7)) % 8);
    }
    // Spans of several lengths, taken from the size so that the input keeps its meaning.
    const std::int64_t chunks[] = {TByteDocument::DefaultChunkSize, 3, 1000};
    f.Doc.SetChunkSize(chunks[documentSize % 3]);
    f.Load(bytes, oldMarks);

    enum { Whole, Flipped, Short, OpenFault, ReadFault, Kinds };
    const int kind = in.ConsumeIntegralInRange(0, Kinds + 3) % Kinds;
    std::string ident(MarksFileIdent, MarksFileIdentLength);
    if (kind == Flipped) {
        ident[in.ConsumeIntegralInRange<std::size_t>(0, ident.size() - 1)] ^=
            static_cast<char>(in.ConsumeIntegralInRange(1, 255));
    } else if (kind == Short) {
        ident.resize(in.ConsumeIntegralInRange<std::size_t>(0, ident.size() - 1));
    }
    const std::size_t failAfter = in.ConsumeIntegral<std::uint16_t>();
    const Bytes runs = kind == Short ? Bytes{} : in.ConsumeRemainingBytes<std::uint8_t>();
    std::string file = ident + std::string(runs.begin(), runs.end());
    FuzzTemp::Write(name, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (kind == OpenFault) {
        cmd.Faults.OpenForRead = [](const std::string&) { return EACCES; };
    } else if (kind == ReadFault) {
        cmd.Faults.ReadFailAfter = static_cast<std::int64_t>(failAfter % (file.size() + 1));
    }

    f.Host.OpenAnswers.push_back(name);
    cmd.MarkOpenMainMenuItemClick();

    FUZZ_CHECK(f.DataBytes() == bytes);
    FUZZ_CHECK(f.Doc.Size() == static_cast<std::int64_t>(documentSize));
    if (documentSize == 0) {
        // Nothing to mark: no dialog either.
        FUZZ_CHECK(f.Host.OpenRequests.empty() && f.Host.Messages.empty());
        return 0;
    }
    Bytes expected = oldMarks;
    const char* message = nullptr;
    if (kind == OpenFault) {
        message = "Reading failed!";
    } else if (kind == Flipped || kind == Short) {
        message = "Not a compatible file!";
    } else if (kind == ReadFault &&
               cmd.Faults.ReadFailAfter < static_cast<std::int64_t>(file.size())) {
        message = "Reading failed!";
        const auto failAt = static_cast<std::size_t>(cmd.Faults.ReadFailAfter);
        if (failAt >= MarksFileIdentLength) {
            const std::size_t whole = (failAt - MarksFileIdentLength) / ReadBlock * ReadBlock;
            expected =
                ModelRead(Bytes(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(whole)),
                          oldMarks, false);
        }
    } else {
        expected = ModelRead(runs, oldMarks, true);
    }
    const Bytes marks = f.MarkCodes();
    FUZZ_CHECK(marks == expected);
    if (message == nullptr) {
        FUZZ_CHECK(f.Host.Messages.empty());
        FUZZ_CHECK(cmd.OpenDialogFileName == name);
    } else {
        FUZZ_CHECK(f.Host.Messages.size() == 1 && f.Host.Messages[0].Text == message);
    }
    // The progress panel is emptied at the end.
    FUZZ_CHECK(f.Host.Progress.empty() || f.Host.Progress.back().empty());
    return 0;
}
