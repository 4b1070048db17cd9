#pragma once

#include "files/temp_folder.h"
#include "marks/mark_commands.h"
#include "marks/marks_codec.h"
#include "marks/marks_file_commands.h"
#include "support/recording_host.h"

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// An editor state with the mark commands and a temporary folder for marks files.
struct TMarksFixture : TEditorFixture {
    TMarkCommands Marks{State};
    TMarksFileCommands MarksFiles{State};
    TTempFolder Folder;

    static std::string File(const Bytes& runs) {
        return std::string(MarksFileIdent) + std::string(runs.begin(), runs.end());
    }

    // Reads the marks file name through Open marks, the dialog answering with it.
    void OpenMarks(const std::string& name) {
        Host.OpenAnswers.push_back(name);
        MarksFiles.MarkOpenMainMenuItemClick();
    }
    // Saves through Save marks as, the dialog answering with name.
    void SaveMarks(const std::string& name) {
        Host.SaveAnswers.push_back(name);
        MarksFiles.MarkSaveAsMainMenuItemClick();
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : Host.Messages) {
            texts.push_back(m.Text);
        }
        return texts;
    }
};
