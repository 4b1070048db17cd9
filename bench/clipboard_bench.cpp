// Open clipboard on 256 MiB that a second process (xclip) offers as application/octet-stream:
// the whole command through the X11 clipboard the editor uses (the list, which reads the target
// for its size, in pieces, and the load of the chosen line) beside what Qt needs to hand over the
// same bytes (QMimeData::data) plus a memcpy into a buffer of the document's size.
//
// Needs an X display: run it under xvfb-run (or on a desktop). Offscreen Qt has a clipboard of
// its own process only.

#include "bench_support.h"
#include "files/clipboard_commands.h"
#include "files/clipboard_form_data.h"
#include "files/file_commands.h"
#include "platform/x11_clipboard.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t OfferSize = 256 * 1024 * 1024;
const QString Type = QStringLiteral("application/octet-stream");

void BM_QtHandOverAndMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> target(OfferSize);
    for (auto _ : state) {
        const QByteArray data = QGuiApplication::clipboard()->mimeData()->data(Type);
        if (data.size() != OfferSize) {
            state.SkipWithError("the offer did not arrive whole");
            return;
        }
        std::memcpy(target.data(), data.constData(), static_cast<std::size_t>(data.size()));
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_QtHandOverAndMemcpy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(12);

void BM_OpenClipboardCommand(benchmark::State& state) {
    TEditorFixture editor;
    TFileCommands files{editor.State};
    TScriptedDialogs dialogs;
    TX11Clipboard clipboard;
    TClipboardCommands commands{editor.State, files, dialogs, clipboard};
    // A document of the same size is there already, as after a first load.
    editor.Load(std::vector<std::uint8_t>(OfferSize, 1));
    for (auto _ : state) {
        dialogs.ClipboardAnswers.push_back([](TClipboardFormData& d) {
            d.ItemIndex = 0;
            return 1;
        });
        commands.LoadFromClipboardMainMenuItemClick();
        if (editor.Doc.Size() != OfferSize) {
            state.SkipWithError("the offer was not loaded");
            return;
        }
    }
}
BENCHMARK(BM_OpenClipboardCommand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(12);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "clipboard_bench needs an X display: run it under xvfb-run\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    // The bytes another program offers, random so that nothing compresses them on the way.
    const std::string file =
        (std::filesystem::temp_directory_path() / "vko-clipboard-bench.bin").string();
    {
        std::vector<std::uint8_t> bytes(OfferSize);
        TRandom random{11};
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random.Next());
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), OfferSize);
    }
    QProcess offer;
    offer.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), Type,
                                          QStringLiteral("-i"), QString::fromStdString(file)});
    if (!offer.waitForStarted()) {
        std::fprintf(stderr, "xclip could not be started\n");
        return 1;
    }
    // Until xclip owns the clipboard.
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::processEvents();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data != nullptr && data->hasFormat(Type)) {
            break;
        }
        QThread::msleep(50);
    }

    int result = 0;
    if (InitializeInterleaved(argc, argv)) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        result = 1;
    }
    benchmark::Shutdown();
    offer.kill();
    offer.waitForFinished();
    std::filesystem::remove(file);
    return result;
}
