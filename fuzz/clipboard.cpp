// Open clipboard over arbitrary clipboards: formats of any number, name and size, data that
// cannot be read or is smaller than claimed, a clipboard that changes between the list and the
// load, any line chosen or none. The loaded document is the chosen format's bytes, marks as the
// keep option says; any failure leaves the document as it was with its message; every open is
// closed and the data let go of; every list line gives its format number back.

#include "files/clipboard_commands.h"
#include "files/clipboard_list.h"
#include "files/file_commands.h"
#include "fuzz_check.h"
#include "fuzz_document.h"
#include "support/recording_host.h"
#include "support/scripted_clipboard.h"
#include "support/scripted_dialogs.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using TFormat = TScriptedClipboard::TFormat;

// The texts the host's last message is compared with when the load fails.
constexpr const char* NotAvailable = "Clipboard-format is not any more available!";
constexpr const char* ReadingFailed = "Reading failed!";

// Numbers come from four ranges: small, FirstNamedClipboardFormat plus the index (distinct within
// one list), 120..1100, or any 32-bit value, so duplicates can occur. Data is absent one time in
// eight; a claimed size is set one time in four, otherwise it stays 0.
TFormat Format(FuzzedDataProvider& in, std::size_t index) {
    TFormat f;
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
        f.Number = in.ConsumeIntegralInRange<std::uint32_t>(0, 20);
        break;
    case 1:
        f.Number = FirstNamedClipboardFormat + static_cast<std::uint32_t>(index);
        break;
    case 2:
        f.Number = in.ConsumeIntegralInRange<std::uint32_t>(120, 1100);
        break;
    default:
        f.Number = in.ConsumeIntegral<std::uint32_t>();
    }
    if (in.ConsumeBool()) {
        f.Name = in.ConsumeRandomLengthString(20);
    }
    if (in.ConsumeIntegralInRange(0, 7) != 0) {
        f.Bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 80));
    }
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        f.ClaimedSize = in.ConsumeIntegralInRange<std::uint64_t>(1, 100);
        break;
    case 1:
        f.ClaimedSize = in.ConsumeIntegral<std::uint64_t>();
        break;
    default:
        break;
    }
    return f;
}

// With duplicate numbers the first format wins, as the checks on list lines and the load expect.
const TFormat* Find(const std::vector<TFormat>& formats, std::uint32_t number) {
    for (const TFormat& f : formats) {
        if (f.Number == number) {
            return &f;
        }
    }
    return nullptr;
}

// No size when the format is absent or its data unreadable; a nonzero claim wins over the real
// length: 10 bytes claimed as 50 give 50, claimed 0 give 10.
std::optional<std::uint64_t> SizeOf(const TFormat* f) {
    if (f == nullptr || !f->Bytes) {
        return std::nullopt;
    }
    return f->ClaimedSize > 0 ? f->ClaimedSize : f->Bytes->size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TEditorFixture f;
    TFileCommands files(f.State);
    TScriptedDialogs dialogs;
    TScriptedClipboard clip;
    TClipboardCommands commands(f.State, files, dialogs, clip);

    // The document before.
    const TFuzzDocument old = ConsumeDocument(in, 100, 0x33, 6);
    const Bytes& oldBytes = old.Bytes;
    const Bytes& oldMarks = old.Marks;
    const std::size_t oldSize = oldBytes.size();
    // The chunk size is set while the document is still empty, before Load.
    if (old.ChunkSize > 0) {
        f.Doc.SetChunkSize(old.ChunkSize);
    }
    f.Load(oldBytes, oldMarks);
    files.SetDocumentName("/old.bin");
    f.State.Settings.KeepMarksOnLoad = in.ConsumeBool();
    // Half the time the document is unchanged and no close question is asked; otherwise a change
    // is counted and the host answers mrNo, going on, or mrCancel, stopping.
    const int closeAnswer = in.PickValueInArray({0, 0, mrNo, mrCancel});
    if (closeAnswer != 0) {
        f.Doc.CountChanges(1);
        f.Host.Answers.push_back(closeAnswer);
    }
    // One run in 16 every allocation fails.
    const bool noMemory = in.ConsumeIntegralInRange(0, 15) == 0;

    // The clipboard as listed, and as it is when the chosen format is read.
    std::vector<TFormat> listed(in.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        listed[i] = Format(in, i);
    }
    // The clipboard seen at the second open, when the chosen format is read.
    std::vector<TFormat> later = listed;
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: // another program offers something else
        later.resize(in.ConsumeIntegralInRange<std::size_t>(0, 6));
        for (std::size_t i = 0; i < later.size(); ++i) {
            later[i] = Format(in, i);
        }
        break;
    case 1: // one format gone
        if (!later.empty()) {
            later.erase(later.begin() +
                        in.ConsumeIntegralInRange<std::ptrdiff_t>(0, later.size() - 1));
        }
        break;
    case 2: // one format's data changed (its owner gone: empty)
        if (!later.empty()) {
            TFormat& g = later[in.ConsumeIntegralInRange<std::size_t>(0, later.size() - 1)];
            g.Bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 8));
            g.ClaimedSize = 0;
        }
        break;
    default:
        break;
    }
    const int result = in.PickValueInArray({1, 1, 1, 2});
    // May lie before the first line or past the last, which must give NotAvailable.
    const int chosen = in.ConsumeIntegralInRange<int>(-2, static_cast<int>(listed.size()) + 1);

    clip.Formats = listed;
    // The first open lists the formats; the second, reading, sees the later clipboard.
    clip.OnOpen = [&](int open) {
        if (open == 2) {
            clip.Formats = later;
        }
    };
    dialogs.ClipboardAnswers.push_back([&](TClipboardFormData& d) {
        d.ItemIndex = chosen;
        return result;
    });
    // Kept to check that a failed load frees or takes no mark memory.
    const std::int64_t oldMarkMemory = f.Doc.MarkMemory();
    if (noMemory) {
        f.Doc.AllocationHook = [](std::size_t) { return false; };
    }

    commands.LoadFromClipboardMainMenuItemClick();

    // Every open was closed.
    FUZZ_CHECK(clip.Depth == 0);
    const auto untouched = [&] {
        FUZZ_CHECK(f.DataBytes() == oldBytes);
        FUZZ_CHECK(f.MarkCodes() == oldMarks);
        FUZZ_CHECK(f.Doc.MarkMemory() == oldMarkMemory);
        FUZZ_CHECK(files.DocumentName() == "/old.bin");
    };
    // An empty clipboard shows no list and is never opened.
    if (listed.empty()) {
        FUZZ_CHECK(dialogs.ClipboardLists.empty() && clip.Opens == 0);
        untouched();
        return 0;
    }
    FUZZ_CHECK(clip.Releases >= 1);

    // One line a format, each giving its number back.
    FUZZ_CHECK(dialogs.ClipboardLists.size() == 1);
    const std::vector<std::string>& lines = dialogs.ClipboardLists[0];
    FUZZ_CHECK(lines.size() == listed.size());
    std::vector<std::uint64_t> listedSizes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(ClipboardLineFormatText(lines[i]) == std::to_string(listed[i].Number));
        // The size column is that of the first format with the line's number.
        const TFormat* first = Find(listed, listed[i].Number);
        listedSizes.push_back(SizeOf(first).value_or(0));
        // The size is the third column; the name, quoted, and the standard suffix end the line.
        std::istringstream columns(lines[i]);
        std::string number, hexNumber, sizeText;
        // The first three columns are the decimal number, the hexadecimal number and the size.
        columns >> number >> hexNumber >> sizeText;
        FUZZ_CHECK(sizeText == std::to_string(listedSizes.back()));
        const std::string tail = (first->Name ? " \"" + *first->Name + "\"" : std::string()) +
                                 ClipboardFormatSuffix(listed[i].Number);
        FUZZ_CHECK(lines[i].size() >= tail.size() &&
                   lines[i].compare(lines[i].size() - tail.size(), tail.size(), tail) == 0);
    }

    // Only OK with a close not cancelled reads the format, by a second open.
    const bool proceeds = result == mrOk && closeAnswer != mrCancel;
    FUZZ_CHECK(clip.Opens == (proceeds ? 2 : 1));
    // The close question becomes a message only when OK was chosen.
    const std::size_t closeMessages = closeAnswer != 0 && result == mrOk ? 1 : 0;
    if (!proceeds) {
        FUZZ_CHECK(f.Host.Messages.size() == closeMessages);
        untouched();
        return 0;
    }

    // The model of the load.
    const char* message = nullptr;
    const TFormat* source = nullptr;
    std::uint64_t loadSize = 0;
    // The chosen line must exist in both lists and name the same number in each, or the format
    // counts as gone.
    if (chosen < 0 || chosen >= static_cast<int>(listed.size()) ||
        chosen >= static_cast<int>(later.size()) ||
        later[static_cast<std::size_t>(chosen)].Number !=
            listed[static_cast<std::size_t>(chosen)].Number) {
        message = NotAvailable;
    } else {
        source = Find(later, later[static_cast<std::size_t>(chosen)].Number);
        const std::optional<std::uint64_t> now = SizeOf(source);
        // Data that was listed nonempty and is now empty counts as gone: listed 5, now 0.
        if (now && *now == 0 && listedSizes[static_cast<std::size_t>(chosen)] > 0) {
            message = NotAvailable;
        } else if (!now || *now > static_cast<std::uint64_t>(TByteDocument::MaxSize) ||
                   (*now > 0 && source->Bytes->size() < *now) ||
                   // Any byte needs new memory: the document stays whole until they are all in.
                   (noMemory && *now > 0)) {
            message = ReadingFailed;
        } else {
            loadSize = *now;
        }
    }
    FUZZ_CHECK(f.Host.Messages.size() == closeMessages + (message != nullptr ? 1 : 0));
    if (message != nullptr) {
        FUZZ_CHECK(f.Host.Messages.back().Text == message);
        untouched();
        return 0;
    }
    // A claim below the real length loads only the claimed prefix: 10 bytes claimed as 4 give the
    // first 4.
    const Bytes expected(source->Bytes->begin(),
                         source->Bytes->begin() + static_cast<std::ptrdiff_t>(loadSize));
    FUZZ_CHECK(f.DataBytes() == expected);
    // A loaded document frees its marks unless they are kept, counts no changes and has no name.
    FUZZ_CHECK(f.State.Settings.KeepMarksOnLoad || f.Doc.MarkMemory() == 0);
    FUZZ_CHECK(f.Doc.ChangeCount() == 0);
    FUZZ_CHECK(files.DocumentName().empty());
    const Bytes marks = f.MarkCodes();
    // Kept marks cover only positions the old document had; every later byte is unmarked.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool kept = f.State.Settings.KeepMarksOnLoad && i < oldSize;
        FUZZ_CHECK(marks[i] == (kept ? oldMarks[i] : 0));
    }
    return 0;
}
