// A typed digit in the main window, from key press to the repainted cell, for a 1 KiB and a
// 1 GiB document: typing overwrites one byte and must not depend on the document size. And a
// thousand keys at the front of each, as a person patching a header types them: the Insert key,
// then a digit over the new byte, each pair until the window has painted it.

#include "app/editor_parts.h"
#include "commands/editor_commands.h"
#include "core/edit_commands.h"
#include "core/editor_state.h"
#include "platform/deferred_host.h"
#include "view/main_form.h"

#include <QApplication>
#include <QKeyEvent>

#include "support/document_bytes.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

struct TWindowUnderTest {
    TDeferredHost Host;
    TEditorState State{Host};
    std::unique_ptr<TEditorParts> Editor;
    TVkoEditorMainForm* Form = nullptr;

    explicit TWindowUnderTest(std::int32_t size) {
        TMainFormSetup setup;
        setup.Host = &Host;
        Editor = std::make_unique<TEditorParts>(State, setup);
        Form = &Editor->Window();
        Form->ApplyLanguage();
        TByteDocument& doc = State.Doc;
        ReplaceDocument(doc, std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0x41));
        Form->RequestRelayout();
        Form->show();
        QApplication::processEvents();
    }

    void Type(char key) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key - 'A'), Qt::NoModifier,
                        QString(QChar(key)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (key - 'A'), Qt::NoModifier,
                          QString(QChar(key)));
        QApplication::sendEvent(Form, &press);
        QApplication::sendEvent(Form, &release);
    }
};

void BM_TypeDigit(benchmark::State& st) {
    TWindowUnderTest w(static_cast<std::int32_t>(st.range(0)));
    // In the middle of the document, so that a tail move would show in the 1 GiB run.
    const std::int32_t at = w.State.Doc.Size() / 2;
    for (auto _ : st) {
        st.PauseTiming();
        w.State.Geo.PlaceCursor(at % 16 * 2, at / 16, true); // the first digit of the byte
        st.ResumeTiming();
        w.Type('B');
    }
    if (w.State.Doc.ByteAt(at) != 0xB1) {
        st.SkipWithError("the digit did not arrive");
    }
}

void BM_InsertAndTypeAtFront(benchmark::State& st) {
    TWindowUnderTest w(static_cast<std::int32_t>(st.range(0)));
    const std::int64_t size = w.State.Doc.Size();
    for (auto _ : st) {
        st.PauseTiming();
        w.State.Geo.PlaceCursor(0, 0, true);
        st.ResumeTiming();
        w.Editor->Commands().Edit().DoInsert(); // what the Insert key runs
        w.Type('B');
        QApplication::processEvents();
    }
    const std::int64_t typed = w.State.Doc.Size() - size;
    if (typed != static_cast<std::int64_t>(st.iterations()) || w.State.Doc.ByteAt(0) != 0xB0) {
        st.SkipWithError("the keys did not arrive");
    }
    st.counters["keys"] = static_cast<double>(2 * typed);
}

} // namespace

BENCHMARK(BM_InsertAndTypeAtFront)
    ->Arg(1024)
    ->Arg(1024 * 1024 * 1024)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("bytes");

BENCHMARK(BM_TypeDigit)
    ->Arg(1024)
    ->Arg(1024 * 1024 * 1024)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("bytes");
