#pragma once

#include "platform/help_viewer.h"
#include "platform/processes.h"

#include <map>
#include <string>
#include <vector>

// Other programs' windows as a test sets them up, and a record of what was done to them and
// which programs were started.
struct TScriptedProcesses : TProcesses {
    struct TWindow {
        std::string Class;
        bool Minimised = false;
    };
    std::map<TWindowId, TWindow> Windows;
    std::vector<std::string> Searched; // the class names looked for
    std::vector<std::string> Calls;    // "restore 7", "front 7"
    std::vector<std::string> Started;

    TWindowId FindWindowByClass(const std::string& className) override {
        Searched.push_back(className);
        for (const auto& [id, w] : Windows) {
            if (w.Class == className) {
                return id;
            }
        }
        return 0;
    }
    bool IsMinimised(TWindowId window) override { return Windows.at(window).Minimised; }
    void Restore(TWindowId window) override {
        Calls.push_back("restore " + std::to_string(window));
        Windows.at(window).Minimised = false;
    }
    void BringToFront(TWindowId window) override {
        Calls.push_back("front " + std::to_string(window));
    }
    bool Start(const std::string& program) override {
        Started.push_back(program);
        return true;
    }
};

// A help window that only records what it was asked to show.
struct TRecordingHelp : THelpViewer {
    struct TRequest {
        std::string File;
        int Topic = 0;
        std::string MissingText;
    };
    std::vector<TRequest> Requests;

    void ShowHelp(const std::string& file, int topic, const std::string& missingText) override {
        Requests.push_back({file, topic, missingText});
    }
};
