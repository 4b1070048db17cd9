#include "marks/compare_commands.h"

#include "core/action.h"
#include "core/editor_state.h"
#include "files/file_commands.h"
#include "marks/mark_batch.h"
#include "marks/mark_scan.h"
#include "marks/progress_steps.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The file is read a block at a time, so a file of any length needs little memory. A block
// and its codes stay in the cache while they are compared, and a large block keeps the history's
// bookkeeping per block (its newest changes) small beside the bytes.
constexpr std::int64_t ReadBlock = 1024 * 1024;

std::string CompareQuestion(int language, std::int64_t size, std::int64_t fileSize,
                            std::int64_t differing) {
    const bool german = IsGerman(language);
    std::string text;
    if (fileSize != size) {
        text += german ? "Anzahl der Bytes im Speicher: " : "Number of bytes in memory: ";
        text += std::to_string(size) + "\r";
        text += german ? "Anzahl der Bytes in der Datei: " : "Number of bytes in file: ";
        text += std::to_string(fileSize) + "\r\r";
    }
    if (differing > 0) {
        text += german ? "Anzahl unterschiedlicher Bytes: " : "number of different bytes: ";
        text += std::to_string(differing) + "\r\r";
    }
    text += german ? "Sollen alle von den Bytes in der Datei abweichenden Bytes rot und alle nicht "
                     "in der Datei vorhandenen Bytes gelb markiert werden?\r\rWARNUNG: Hierbei "
                     "werden alle zur Zeit bestehenden Markierungen gelöscht!"
                   : "Should all bytes that differ from the bytes in the file be marked red and "
                     "all bytes that do not exist in the file be marked yellow?\r\rWARNING: All "
                     "existing marks will be erased!";
    return text;
}

} // namespace

TCompareCommands::TCompareCommands(TEditorState& state, const TFileCommands& files)
    : State(state), Files(files) {}

void TCompareCommands::CompareMenuItemClick() {
    TByteDocument& d = State.Doc;
    if (!d.HasData()) {
        return;
    }
    const int language = State.Language;
    THost& host = State.Host;
    TFileDialogRequest request;
    request.Title = Tr(language, "Daten mit welcher Datei vergleichen?",
                       "Select file to compare the data with?");
    request.FileName = DialogFileName;
    request.InitialDir = Files.DialogInitialDir;
    request.MustExist = true;
    const auto chosen = host.ExecuteOpenDialog(request);
    if (!chosen) {
        return;
    }
    DialogFileName = *chosen;

    const auto readFailed = [&] {
        host.MessageDialog(Tr(language, "Konnte nicht lesen!", "Reading failed!"),
                           TMsgDlgType::Error, mbOKOnly, 0);
    };
    std::vector<std::uint8_t> block(static_cast<std::size_t>(ReadBlock));
    const std::int64_t size = d.Size();

    // Counting: only the bytes both have are compared.
    std::int64_t fileSize = 0;
    std::int64_t differing = 0;
    {
        TReadFile file;
        if (!file.Open(*chosen, std::numeric_limits<std::int64_t>::max(), Faults)) {
            readFailed();
            return;
        }
        // To the file's end, not to the size it gives (a file of /proc says 0).
        bool ended = false;
        while (fileSize < size && !ended) {
            const std::int64_t n = std::min(ReadBlock, size - fileSize);
            const std::int64_t got = file.Read(block.data(), n, Faults);
            if (got < 0) {
                readFailed();
                return;
            }
            d.Forward(fileSize, fileSize + got, [&](const TSpan& s) {
                const std::uint8_t* read = block.data() + (s.Position - fileSize);
                differing += MarkScan::CountDifferences(s.Bytes, read, 0, s.Length);
                return true;
            });
            fileSize += got;
            ended = got < n;
        }
        // Beyond the document the file's bytes are only counted.
        const std::int64_t rest = ended ? 0 : file.CountToEnd(Faults);
        if (rest < 0) {
            readFailed();
            return;
        }
        fileSize += rest;
    }
    if (differing == 0 && fileSize == size) {
        host.MessageDialog(Tr(language,
                              "Der Inhalt der Datei ist mit den Bytes im Speicher identisch!",
                              "The contents of the file is identical to the bytes in memory!"),
                           TMsgDlgType::Information, mbOKOnly, 0);
        return;
    }
    if (host.MessageDialog(CompareQuestion(language, size, fileSize, differing),
                           TMsgDlgType::Information, mbYesNoCancel, 0) != mrYes) {
        return;
    }

    // Marking: the file is read again, as it stands now.
    TReadFile file;
    if (!file.Open(*chosen, std::numeric_limits<std::int64_t>::max(), Faults)) {
        readFailed();
        return;
    }
    TMarkBatch batch(State, akMark, State.NextGroup());
    TProgressSteps progress(host, size, 0);
    std::vector<std::uint8_t> codes(block.size());
    bool ok = true;
    bool ended = false;
    for (std::int64_t from = 0; from < size;) {
        progress.Pass(from);
        const std::int64_t to = std::min({size, progress.Threshold(), from + ReadBlock});
        std::int64_t common = 0; // the bytes the file has of [from, to)
        if (!ended) {
            common = file.Read(block.data(), to - from, Faults);
            if (common < 0) {
                ok = false;
                break;
            }
            ended = common < to - from;
        }
        // One walk over the block's spans: equal spans are passed over until the first that
        // differs, from which on the codes are written (0 for the equal spans before it).
        const std::int64_t n = to - from;
        bool differs = false;
        d.Forward(from, from + common, [&](const TSpan& s) {
            const std::uint8_t* read = block.data() + (s.Position - from);
            std::uint8_t* code = codes.data() + (s.Position - from);
            if (!differs) {
                if (MarkScan::FindDifference(s.Bytes, read, 0, s.Length) < 0) {
                    return true;
                }
                differs = true;
                std::fill(codes.data(), code, std::uint8_t{0});
            }
            MarkScan::DifferenceCodes(s.Bytes, read, s.Length, mcRed, code);
            return true;
        });
        if (!differs && common == n) {
            // The usual case: equal bytes, whose marks all go.
            batch.Clear(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
        } else {
            if (!differs) {
                std::fill(codes.begin(), codes.begin() + common, std::uint8_t{0});
            }
            std::fill(codes.begin() + common, codes.begin() + n, mcYellow);
            // Marks are made only for the chunks where bytes differ.
            if (!batch.Assign(static_cast<std::int32_t>(from), codes.data(),
                              static_cast<std::int32_t>(n))) {
                break;
            }
        }
        from = to;
    }
    // What was marked before a failure stays, as one undo step.
    batch.Commit();
    State.Actions.UpdateView();
    host.InvalidateView();
    host.PaintPendingUpdates();
    if (batch.Failed()) {
        ShowMemoryError(State, MemoryText::FailedDe, MemoryText::FailedEn);
    } else if (!ok) {
        readFailed();
    }
    host.RefreshCommandState();
}
