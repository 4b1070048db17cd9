/*
 * Carries out the File menu on the shared editor state: new, open, save, save as, the recent-file
 * list and the load and save options. Every load goes through LoadDocument. It first has
 * FormCloseQuery settle unsaved changes, then reads the file into fresh contents, or over the old
 * document when memory runs short. AdoptReplacedDocument then resets the change count, name,
 * cursor and command state. SaveDocument loops on the overwrite question and the save dialog until
 * a target is settled. OpenDialogFileName and SaveDialogFileName keep the document's name between
 * commands, and SetDocumentName sets both along with the title and the recent list.
 */
#include "files/file_commands.h"

#include "i18n/captions.h"

#include "core/editor_state.h"
#include "files/file_names.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr const char* Title = "Vantrokelmissory";

// How much a load reads at a time beyond the size the file gave at opening, and when it reads
// over the old document.
constexpr std::int64_t ReadOnStep = std::int64_t{1} << 20;
// Steps are 1 << 20 bytes beyond the stated size, and 1 << 16 bytes per read over the old
// document.
constexpr std::size_t ReadOverStep = std::size_t{1} << 16;

std::string OverwriteQuestion(int language, const std::string& name) {
    if (IsGerman(language)) {
        return "Die Datei " + name +
               " existiert bereits. Bestehende Datei überschreiben?\r\rWARNUNG: Das "
               "Überschreiben von bestehenden Dateien kann Software und Daten ihres Systems "
               "beschädigen. Es kann zu einem instabilen System führen. Wenn Sie nicht genau "
               "wissen was Sie tun oder sich nicht über die möglichen Konsequenzen im Klaren "
               "sind, dann drücken Sie den Nein-Schalter.";
    }
    return "File " + name +
           " already exists. Overwrite existing file?\r\rWARNING: Overwriting files can damage "
           "your system's software and data. It can lead to an unstable system. If you don't "
           "know exactly what you are doing or you don't know about the possible consequences "
           "then you should press the No-button.";
}

const char* WarningOffQuestion(int language) {
    return Tr(language,
              "Wollen Sie die Warnungen deaktivieren?\r\rWARNUNG: Wenn Sie diese Option "
              "deaktivieren werden Sie vor dem Speichern von Dateien unter ihrem bisherigen "
              "Dateinamen nicht mehr nach einer Bestätigung gefragt. Das Risiko ist daher hoch, "
              "daß Sie versehentlich eine Datei mit modifizierten Daten überschreiben.\r\rDas "
              "Überschreiben von bestehenden Dateien kann Software und Daten ihres Systems "
              "beschädigen. Es kann zu einem instabilen System führen. Wenn Sie nicht genau "
              "wissen was Sie tun oder sich nicht über die möglichen Konsequenzen im Klaren "
              "sind, dann drücken Sie den Nein-Schalter.",
              "Do you want to deactivate the warnings?\r\rWARNUNG: If you deactivate this "
              "option you will not be asked to confirm saving files under their present "
              "filename. Thus the risk will be high that you accidently overwrite files if "
              "modified data.\r\rOverwriting files can damage your system's software and data. "
              "It can lead to an unstable system. If you don't know exactly what you are doing "
              "or you don't know about the possible consequences then you should press the "
              "No-button.");
}

std::string SaveChangesQuestion(int language, const std::string& name) {
    if (IsGerman(language)) {
        return (name.empty() ? std::string("Daten wurden") : name + " wurde") +
               " geändert. Änderungen speichern?";
    }
    return (name.empty() ? std::string("Data") : name) + " has been changed. Save changes?";
}

} // namespace

TFileCommands::TFileCommands(TEditorState& state)
    : DialogInitialDir(state.Settings.InitialDir), State(state) {}

TFileDialogRequest TFileCommands::DialogRequest(const char* dialog,
                                                const std::string& fileName) const {
    TFileDialogRequest r;
    r.Title = CaptionText(dialog, State.Language);
    r.FileName = fileName;
    r.InitialDir = DialogInitialDir;
    return r;
}

TFileDialogRequest TFileCommands::OpenRequest() const {
    return DialogRequest("OpenDialog", OpenDialogFileName);
}

TFileDialogRequest TFileCommands::SaveRequest() const {
    return DialogRequest("SaveDialog", SaveDialogFileName);
}

void TFileCommands::ShowReadFailure() {
    State.Host.MessageDialog(Tr(State.Language, "Konnte nicht lesen!", "Reading failed!"),
                             TMsgDlgType::Error, mbOKOnly, 0);
}

void TFileCommands::ShowWriteFailure() {
    State.Host.MessageDialog(Tr(State.Language, "Konnte nicht schreiben!", "Writing failed!"),
                             TMsgDlgType::Error, mbOKOnly, 0);
}

// Returns the cursor and the scroll to the start, calls Actions.Forget and asks for a relayout;
// redraw reaches only the cursor placement.
void TFileCommands::ResetAfterReplace(bool redraw) {
    State.Geo.PlaceCursor(0, 0, redraw);
    State.Host.SetScrollPosition(0);
    State.Actions.Forget();
    State.Host.RequestRelayout();
}

// Both dialog names follow the document and the initial folder follows its file. An empty name
// stands for an unnamed document, which gets the bare title and no recent-list entry.
void TFileCommands::SetDocumentName(const std::string& name) {
    OpenDialogFileName = name;
    SaveDialogFileName = name;
    TSettings& s = State.Settings;
    s.InitialDir = FolderOfFile(name);
    if (name.empty()) {
        State.Host.SetWindowTitle(Title);
        return;
    }
    State.Host.SetWindowTitle(std::string(Title) + " [" + name + "]");
    for (const std::string& recent : s.File) {
        if (recent == name) {
            return; // a known file keeps its place
        }
    }
    // A new name shifts the list down one place and drops the last entry: with RecentCount 4,
    // entries 0 to 2 move to 1 to 3.
    for (int i = TSettings::RecentCount - 1; i > 0; --i) {
        s.File[i] = s.File[i - 1];
    }
    s.File[0] = name;
}

// name is taken by value, so a slot of Settings.File passed by FileMenuItemClick is copied before
// SetDocumentName shifts that list.
void TFileCommands::LoadDocument(std::string name) {
    if (!FormCloseQuery()) {
        return;
    }
    // Open is given MaxLoadSize as its limit; any refusal ends the command before the document is
    // touched.
    TReadFile file;
    if (!file.Open(name, MaxLoadSize, Faults)) {
        ShowReadFailure();
        return;
    }
    TByteDocument& doc = State.Doc;
    // Taken before reading, so the fallback can compare the file's size with the old document's.
    const std::int64_t oldSize = doc.Size();
    const bool keepMarks = State.Settings.KeepMarksOnLoad;
    bool loaded = false;
    try {
        TContents contents = doc.NewContents();
        if (ReadContents(file, contents)) {
            doc.Adopt(std::move(contents), keepMarks);
            loaded = true;
        }
    } catch (const std::bad_alloc&) {
        // No memory for the new bytes beside the old ones: a file that fits in the old
        // document's place is read over it instead, which needs none.
        try {
            loaded = file.Size() <= oldSize && file.Rewind() && ReadOver(file, keepMarks);
        } catch (const std::bad_alloc&) {
        }
    }
    // ReadOver may fail after it has already overwritten part of the document, so every failure
    // empties and unnames the document before the message.
    if (!loaded) {
        doc.Clear();
        doc.ResetChangeCount();
        SetDocumentName(std::string());
        ResetAfterReplace(false);
        State.Host.RefreshCommandState();
        ShowReadFailure();
        return;
    }
    AdoptReplacedDocument(name, false);
}

// True once contents hold the whole file. False on a read error, on a file that shrank below its
// stated size, or on growth past MaxLoadSize. Only bytes passed to Commit count as contents.
bool TFileCommands::ReadContents(TReadFile& file, TContents& contents) {
    // The size the file gave, asked for at once, so that too little memory shows before reading.
    while (contents.Size() < file.Size()) {
        // Reserve may hand back several pieces. Read fills them in order and Commit counts only
        // what arrived, so a short read just leads to another pass.
        const std::vector<TContents::TRoom> rooms = contents.Reserve(file.Size() - contents.Size());
        const std::int64_t n = file.Read(rooms, Faults);
        if (n <= 0) {
            return false; // the file shrank, which Read reports, or a read error
        }
        contents.Commit(n);
    }
    // Then on to the end, a step at a time; a step is taken only once a byte more came.
    for (;;) {
        // One byte is read first, so no step is reserved for a file that has just ended. A result
        // of 0 here means the file ended exactly at its stated size.
        std::uint8_t next = 0;
        const std::int64_t got = file.Read(&next, 1, Faults);
        if (got <= 0) {
            return got == 0;
        }
        if (contents.Size() >= MaxLoadSize) {
            return false; // too large, as a file that says so at once
        }
        std::vector<TContents::TRoom> rooms =
            contents.Reserve(std::min(ReadOnStep, MaxLoadSize - contents.Size()));
        // The byte already read goes into the first room, which then starts one byte later and is
        // one byte shorter.
        rooms.front().Bytes[0] = next;
        ++rooms.front().Bytes;
        --rooms.front().Length;
        std::int64_t room = 0;
        for (const TContents::TRoom& r : rooms) {
            room += r.Length;
        }
        // n counts only the bytes after that first one, hence the commit of 1 + n.
        const std::int64_t n = file.Read(rooms, Faults);
        if (n < 0) {
            return false;
        }
        contents.Commit(1 + n);
        // A full step means more may follow, so the loop tries for another byte.
        if (n < room) {
            return true; // the file ended within the step
        }
    }
}

// Reads the file in buffer-sized pieces over the existing bytes from the start. Bytes are inserted
// only where the file runs past the old size, and the old tail is cut at the end.
bool TFileCommands::ReadOver(TReadFile& file, bool keepMarks) {
    TByteDocument& doc = State.Doc;
    std::vector<std::uint8_t> buffer(ReadOverStep);
    const auto step = static_cast<std::int64_t>(buffer.size());
    std::int64_t at = 0;
    for (;;) {
        const std::int64_t n = file.Read(buffer.data(), step, Faults);
        // The check comes before anything is written, so no byte past MaxLoadSize is ever placed.
        if (n < 0 || at + n > MaxLoadSize) {
            return false;
        }
        // With a 100-byte document, at 96 and n 10, 4 bytes are overwritten and the other 6 are
        // inserted.
        const std::int64_t over = std::min(n, doc.Size() - at);
        if (over > 0) {
            doc.Overwrite(at, buffer.data(), over);
        }
        if (over < n) {
            // A file that grew meanwhile needs memory after all.
            doc.Insert(at + over, buffer.data() + over, nullptr, n - over);
        }
        at += n;
        // A short read marks the end; a file that is an exact multiple of the buffer takes one
        // more read, which returns 0.
        if (n < step) {
            break;
        }
    }
    // Old bytes past the file's end are cut, so a 70-byte file read over a 100-byte document
    // removes 30.
    if (at < doc.Size()) {
        doc.Remove(at, doc.Size() - at);
    }
    if (!keepMarks) {
        doc.ClearAllMarks();
    }
    return true;
}

// Also called by the clipboard loader, which passes an empty name so the document stays unnamed.
void TFileCommands::AdoptReplacedDocument(const std::string& name, bool redraw) {
    State.Doc.ResetChangeCount();
    SetDocumentName(name);
    ResetAfterReplace(redraw);
    State.Host.RefreshCommandState();
}

// Returns true only when the file was written. The loop ends with settled false when the target
// may be written: no file is there, no warning applies, or the answer was Yes. No reopens the save
// dialog and checks the new name again. Cancel, or a dismissed dialog, settles with nothing
// written.
bool TFileCommands::SaveDocument(std::string name, bool askAlways) {
    SaveDialogFileName = std::move(name);
    bool written = false;
    bool settled = false;
    while (!settled) {
        const std::string& target = SaveDialogFileName;
        if (!FileExists(target) || !(State.Settings.OverwriteWarning || askAlways)) {
            break;
        }
        const int answer =
            State.Host.MessageDialogDefault(OverwriteQuestion(State.Language, target),
                                            TMsgDlgType::Confirmation, mbYesNoCancel, 0, mbNo);
        if (answer == mrYes) {
            break;
        }
        if (answer == mrNo) {
            if (auto chosen = State.Host.ExecuteSaveDialog(SaveRequest())) {
                SaveDialogFileName = *chosen;
                continue;
            }
        }
        settled = true; // cancelled: nothing is written
    }
    if (!settled) {
        const TByteDocument& doc = State.Doc;
        // The writer pulls the document piece by piece: given a position, SpanFrom yields a
        // pointer to the contiguous bytes from there and their length.
        const TByteSource source{doc.Size(), [&doc](std::int64_t p) {
                                     const TSpan span = doc.SpanFrom(p);
                                     return std::pair(span.Bytes, span.Length);
                                 }};
        written =
            WriteFileReplacing(SaveDialogFileName, source, State.Settings.CreateBackUp, Faults);
        if (written) {
            State.Doc.ResetChangeCount();
        } else {
            ShowWriteFailure();
        }
    }
    // The open dialog still holds the previous name, which a failed save puts back.
    SetDocumentName(written ? SaveDialogFileName : OpenDialogFileName);
    return written;
}

// True when the caller may discard the document: it has no changes, the answer was No, or the save
// after Yes succeeded. Cancel, and a failed or dismissed save, give false.
bool TFileCommands::FormCloseQuery() {
    if (State.Doc.ChangeCount() == 0) {
        return true;
    }
    const int answer =
        State.Host.MessageDialog(SaveChangesQuestion(State.Language, OpenDialogFileName),
                                 TMsgDlgType::Confirmation, mbYesNoCancel, 0);
    if (answer == mrYes) {
        // A known name is saved without the overwrite question unless the setting asks for it. A
        // name from the dialog always asks when the file exists.
        if (!SaveDialogFileName.empty()) {
            return SaveDocument(SaveDialogFileName, false);
        }
        if (auto chosen = State.Host.ExecuteSaveDialog(SaveRequest())) {
            return SaveDocument(*chosen, true);
        }
        SaveDialogFileName = OpenDialogFileName;
        return false;
    }
    return answer == mrNo;
}

void TFileCommands::NewMainMenuItemClick() {
    if (!FormCloseQuery()) {
        return;
    }
    State.Doc.Clear();
    State.Doc.ResetChangeCount();
    ResetAfterReplace(true);
    SetDocumentName(std::string());
    State.Host.RefreshCommandState();
}

void TFileCommands::DoOpenFromFile() {
    // On cancel, SetDocumentName puts the remembered name back, which also resets the save name,
    // the initial folder and the title.
    const std::string remembered = OpenDialogFileName;
    if (auto chosen = State.Host.ExecuteOpenDialog(OpenRequest())) {
        OpenDialogFileName = remembered;
        LoadDocument(*chosen);
    } else {
        SetDocumentName(remembered);
    }
}

void TFileCommands::DoSave() {
    if (SaveDialogFileName.empty()) {
        DoSaveAs();
    } else {
        SaveDocument(SaveDialogFileName, false);
    }
}

void TFileCommands::DoSaveAs() {
    if (auto chosen = State.Host.ExecuteSaveDialog(SaveRequest())) {
        SaveDocument(*chosen, true);
    } else {
        SaveDialogFileName = OpenDialogFileName;
    }
}

void TFileCommands::FileMenuItemClick(int index) {
    // Out-of-range indices and empty slots of the recent list are ignored.
    if (index < 0 || index >= TSettings::RecentCount || State.Settings.File[index].empty()) {
        return;
    }
    LoadDocument(State.Settings.File[index]);
}

void TFileCommands::FormShow(const std::vector<std::string>& arguments) {
    // Only the first showing that has arguments loads a file, and only from the first argument.
    if (!FirstShow || arguments.empty()) {
        return;
    }
    FirstShow = false;
    LoadDocument(ExpandLongName(arguments.front()));
}

void TFileCommands::DropFiles(const std::vector<std::string>& names) {
    // The name is taken whole: a shortened name would open another file.
    if (!names.empty()) {
        LoadDocument(ExpandLongName(names.front()));
    }
}

void TFileCommands::KeepmarksonloadMenuItemClick() {
    State.Settings.KeepMarksOnLoad = !State.Settings.KeepMarksOnLoad;
    State.Host.RefreshCommandState();
}

void TFileCommands::CreatebackupfilesMenuItemClick() {
    State.Settings.CreateBackUp = !State.Settings.CreateBackUp;
    State.Host.RefreshCommandState();
}

void TFileCommands::OverwriteWarnMenuItemClick() {
    TSettings& s = State.Settings;
    // Turning the warning off needs a Yes to the question, whose default is No; No or Cancel leave
    // it on. Turning it on asks nothing.
    if (s.OverwriteWarning) {
        s.OverwriteWarning = State.Host.MessageDialogDefault(WarningOffQuestion(State.Language),
                                                             TMsgDlgType::Confirmation,
                                                             mbYesNoCancel, 0, mbNo) != mrYes;
    } else {
        s.OverwriteWarning = true;
    }
    State.Host.RefreshCommandState();
}
