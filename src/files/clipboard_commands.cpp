#include "files/clipboard_commands.h"

#include "core/editor_state.h"
#include "files/clipboard_form_data.h"
#include "files/clipboard_list.h"
#include "files/file_commands.h"
#include "i18n/language.h"
#include "platform/clipboard.h"
#include "platform/dialog_host.h"
#include "platform/message_types.h"

#include <new>
#include <utility>
#include <vector>

namespace {

// Whatever way the command ends, the clipboard's data is not kept beyond it.
struct TReleaseAtEnd {
    TClipboard& Clip;
    ~TReleaseAtEnd() { Clip.Release(); }
};

} // namespace

TClipboardCommands::TClipboardCommands(TEditorState& state, TFileCommands& files,
                                       TDialogHost& dialogs, TClipboard& clipboard)
    : State(state), Files(files), Dialogs(dialogs), Clip(clipboard) {}

void TClipboardCommands::LoadFromClipboardMainMenuItemClick() {
    if (!Clip.HasFormat()) {
        return;
    }
    const TReleaseAtEnd release{Clip};

    TClipboardFormData list;
    std::vector<std::uint64_t> listedSizes;
    {
        const TClipboardOpen open(Clip);
        const int count = Clip.FormatCount();
        for (int i = 0; i < count; ++i) {
            const std::uint32_t format = Clip.FormatAt(i);
            const std::uint64_t size = Clip.DataSize(format).value_or(0);
            list.Lines.push_back(ClipboardListLine(format, size, Clip.FormatName(format)));
            listedSizes.push_back(size);
        }
    }
    // It offered something a moment ago but lists nothing now: it was emptied since, or its
    // owner does not answer. An empty list would leave nothing to choose.
    if (list.Lines.empty()) {
        ShowNotAvailable();
        return;
    }
    if (Dialogs.ExecuteClipboardForm(list) != mrOk || !Files.FormCloseQuery()) {
        return;
    }

    bool available = false;
    bool failed = false;
    {
        const TClipboardOpen open(Clip);
        const int index = list.ItemIndex;
        // An empty list leaves no line chosen; that is no format either.
        if (index >= 0 && index < static_cast<int>(list.Lines.size()) &&
            index <= Clip.FormatCount() - 1) {
            const std::uint32_t format = Clip.FormatAt(index);
            available = std::to_string(format) == ClipboardLineFormatText(list.Lines[index]);
            if (available) {
                const std::optional<std::uint64_t> size = Clip.DataSize(format);
                if (size && *size == 0 && listedSizes[static_cast<std::size_t>(index)] > 0) {
                    available = false; // its owner has gone since the list was made
                } else {
                    failed = !size || *size > static_cast<std::uint64_t>(TByteDocument::MaxSize) ||
                             !LoadFormat(format, *size);
                }
            }
        }
    }
    if (!available) {
        ShowNotAvailable();
    } else if (failed) {
        State.Host.MessageDialog(Tr(State.Language, "Konnte nicht lesen!", "Reading failed!"),
                                 TMsgDlgType::Error, mbOKOnly, 0);
    }
}

void TClipboardCommands::ShowNotAvailable() {
    State.Host.MessageDialog(Tr(State.Language, "Zwischenablagenformat ist nicht mehr verfügbar!",
                                "Clipboard-format is not any more available!"),
                             TMsgDlgType::Error, mbOKOnly, 0);
}

bool TClipboardCommands::LoadFormat(std::uint32_t format, std::uint64_t size) {
    TByteDocument& doc = State.Doc;
    // The bytes go straight from the clipboard's copy into the new contents, so the document
    // stays as it is until they are all there.
    try {
        TContents contents = doc.NewContents();
        const auto whole = static_cast<std::int64_t>(size);
        std::vector<TClipboardRoom> rooms;
        while (contents.Size() < whole) {
            const std::int64_t at = contents.Size();
            rooms.clear();
            std::int64_t reserved = 0;
            for (const TContents::TRoom& r : contents.Reserve(whole - at)) {
                rooms.push_back({r.Bytes, static_cast<std::uint64_t>(r.Length)});
                reserved += r.Length;
            }
            if (!Clip.ReadDataInto(format, static_cast<std::uint64_t>(at), rooms)) {
                return false;
            }
            contents.Commit(reserved);
        }
        // The bytes are in; the clipboard's copy of them goes before the document takes them.
        Clip.Release();
        doc.Adopt(std::move(contents), State.Settings.KeepMarksOnLoad);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Files.AdoptReplacedDocument(std::string(), true);
    return true;
}
