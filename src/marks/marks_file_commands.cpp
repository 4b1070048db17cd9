#include "marks/marks_file_commands.h"

#include "core/action.h"
#include "core/editor_state.h"
#include "files/file_names.h"
#include "i18n/captions.h"
#include "marks/mark_batch.h"
#include "marks/marks_codec.h"
#include "marks/progress_steps.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

std::string OverwriteQuestion(int language, const std::string& name) {
    if (IsGerman(language)) {
        return "Die Datei " + name + " existiert bereits. Bestehende Datei überschreiben?";
    }
    return "File " + name + " already exists. Overwrite existing file?";
}

// Run bytes are read a block at a time, so a marks file of any length needs little memory.
constexpr std::int64_t ReadBlock = 65536;

} // namespace

TMarksFileCommands::TMarksFileCommands(TEditorState& state)
    : DialogInitialDir(state.Settings.MarksInitialDir), State(state) {}

TFileDialogRequest TMarksFileCommands::Request(const char* dialog,
                                               const std::string& fileName) const {
    TFileDialogRequest r;
    r.Title = CaptionText(dialog, State.Language);
    r.FileName = fileName;
    r.InitialDir = DialogInitialDir;
    r.NameFilters = {"*.mrk (*.mrk)"};
    r.DefaultSuffix = "mrk";
    return r;
}

void TMarksFileCommands::RememberFolder() {
    // Nothing chosen yet (the first dialog of a run cancelled): the stored folder stays.
    if (!OpenDialogFileName.empty()) {
        State.Settings.MarksInitialDir = FolderOfFile(OpenDialogFileName);
    }
}

std::string TMarksFileCommands::ChooseTarget() {
    auto chosen = State.Host.ExecuteSaveDialog(Request("MarksSaveDialog", SaveDialogFileName));
    while (chosen && FileExists(*chosen)) {
        // Asked whatever the overwrite-warning option says; No offers another name.
        const int answer = State.Host.MessageDialogDefault(
            OverwriteQuestion(State.Language, *chosen), TMsgDlgType::Confirmation, mbYesNoCancel,
            0, mbNo);
        if (answer == mrYes) {
            break;
        }
        if (answer != mrNo) {
            return {};
        }
        chosen = State.Host.ExecuteSaveDialog(Request("MarksSaveDialog", *chosen));
    }
    return chosen ? *chosen : std::string();
}

bool TMarksFileCommands::WriteMarks(const std::string& name) {
    const TByteDocument& d = State.Doc;
    bool written = false;
    try {
        const std::int64_t last = LastMarkedPosition(d);
        TProgressSteps progress(State.Host, std::max<std::int64_t>(last, 0), -1);
        const TEncodedMarks file = EncodeMarksFile(d, &progress);
        // Written as documents are: a full disk or a crash leaves the old marks file whole.
        written = WriteFileReplacing(name, file.data(), static_cast<std::int64_t>(file.size()),
                                     State.Settings.CreateBackUp, Faults);
    } catch (const std::bad_alloc&) {
        written = false; // no memory for the file's bytes: nothing was written
    }
    State.Host.ShowProgress(std::string());
    if (!written) {
        State.Host.MessageDialog(Tr(State.Language, "Konnte nicht schreiben!", "Writing failed!"),
                                 TMsgDlgType::Error, mbOKOnly, 0);
    }
    return written;
}

void TMarksFileCommands::MarkSaveAsMainMenuItemClick() {
    const std::string previous = SaveDialogFileName;
    const std::string target = ChooseTarget();
    if (!target.empty() && WriteMarks(target)) {
        SaveDialogFileName = target;
        OpenDialogFileName = target;
    } else {
        SaveDialogFileName = previous;
        OpenDialogFileName = previous;
    }
    RememberFolder();
}

bool TMarksFileCommands::ReadMarks(const std::string& name) {
    const int language = State.Language;
    const auto readFailed = [&] {
        State.Host.MessageDialog(Tr(language, "Konnte nicht lesen!", "Reading failed!"),
                                 TMsgDlgType::Error, mbOKOnly, 0);
        return false;
    };
    // Every action of this read carries the operation number taken before the file is opened.
    const std::int32_t group = State.NextGroup();
    TReadFile file;
    if (!file.Open(name, std::numeric_limits<std::int64_t>::max(), Faults)) {
        return readFailed();
    }
    // Read to the file's end, not to the size it gives (a file of /proc says 0). A header that
    // cannot be read is a read failure; only one read whole (or the whole of a shorter file)
    // tells an incompatible file.
    std::uint8_t ident[MarksFileIdentLength];
    const std::int64_t identRead = file.Read(ident, MarksFileIdentLength, Faults);
    if (identRead < 0) {
        return readFailed();
    }
    if (identRead < static_cast<std::int64_t>(MarksFileIdentLength) ||
        std::memcmp(ident, MarksFileIdent, MarksFileIdentLength) != 0) {
        State.Host.MessageDialog(
            Tr(language, "Inkompatibles Dateiformat!", "Not a compatible file!"),
            TMsgDlgType::Error, mbOKOnly, 0);
        return false;
    }

    const std::int64_t size = State.Doc.Size();
    TMarkBatch batch(State, akLoadMark, group);
    TProgressSteps progress(State.Host, size, -1);
    TMarksRunDecoder decoder(size);
    const auto assign = [&](std::int64_t from, const std::uint8_t* codes, std::int64_t n) {
        batch.Assign(static_cast<std::int32_t>(from), codes, static_cast<std::int32_t>(n));
    };
    std::vector<std::uint8_t> block(static_cast<std::size_t>(ReadBlock));
    bool ok = true;
    bool ended = false;
    // Memory for marks refused: the reading stops.
    while (!ended && !decoder.Stopped() && !batch.Failed()) {
        const std::int64_t n = file.Read(block.data(), ReadBlock, Faults);
        if (n < 0) {
            ok = false;
            break;
        }
        decoder.Feed(block.data(), static_cast<std::size_t>(n), &progress, assign);
        ended = n < ReadBlock;
    }
    decoder.Finish(assign);
    if (ok && !batch.Failed()) {
        // Positions no run reached lose their marks.
        progress.SetRule(TProgressSteps::TRule::Round, decoder.End());
        for (std::int64_t from = decoder.End(); from < size;) {
            progress.Pass(from);
            const std::int64_t to = std::min(size, progress.Threshold());
            batch.Clear(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
            from = to;
        }
    }
    // What was read before a failure stays, as one undo step.
    batch.Commit();
    progress.Clear();
    if (batch.Failed()) {
        ShowMemoryError(State, MemoryText::FailedDe, MemoryText::FailedEn);
        return false;
    }
    return ok || readFailed();
}

void TMarksFileCommands::MarkOpenMainMenuItemClick() {
    if (!State.Doc.HasData()) {
        return;
    }
    TFileDialogRequest request = Request("MarksOpenDialog", OpenDialogFileName);
    request.MustExist = true;
    const auto chosen = State.Host.ExecuteOpenDialog(request);
    if (chosen && ReadMarks(*chosen)) {
        OpenDialogFileName = *chosen;
        SaveDialogFileName = *chosen;
    } else {
        OpenDialogFileName = SaveDialogFileName;
    }
    RememberFolder();
    State.Host.InvalidateView();
    State.Host.PaintPendingUpdates();
    State.Host.RefreshCommandState();
}
