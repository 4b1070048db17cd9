#pragma once

// A test that edits one file in a real editor window and checks what lands on disk.

#include "x11/x_session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace x11 {

struct TDocumentSession : ::testing::Test {
    TXServer Server;
    TEditorUser User;
    QTemporaryDir Files;

    void SetUp() override { ASSERT_TRUE(Server.Ok()) << Server.Error(); }

    std::string Path() const { return Path("doc.bin"); }
    std::string Path(const std::string& name) const {
        return Files.path().toStdString() + "/" + name;
    }
    // The bytes of a file in the test's folder once it exists (empty when it did not appear in
    // time).
    std::string WaitForFile(const std::string& name) const {
        for (int i = 0; i < 200 && !std::filesystem::exists(Path(name)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Saved() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Saves with Ctrl+S, answers the overwrite question with the key of its Yes button and
    // waits until the file holds what is expected (or times out).
    std::string SaveAndRead(TEditor& editor, const std::string& yes,
                            const std::string& expected) const {
        EXPECT_TRUE(editor.TypeKeys({"ctrl+s"}));
        const std::optional<TWindow> question = editor.WaitForOtherWindow();
        EXPECT_TRUE(question.has_value()) << editor.Log();
        if (question) {
            EXPECT_TRUE(editor.SendKeys({yes}, question->Id));
        }
        for (int i = 0; i < 200 && Saved() != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return Saved();
    }
};

} // namespace x11
