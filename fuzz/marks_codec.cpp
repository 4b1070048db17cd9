// The marks-file codec over arbitrary run bytes and marks: the block decoder, fed in pieces of
// any size, hands on exactly the codes of a plain run-by-run model, in whole blocks, in order,
// never past the document, codes 0 .. 7 only; UnpackRuns stays within the room it was promised;
// encoding, over documents in spans of any length, is the model's shortest run list and decodes
// to the same marks.

#include "marks/marks_codec.h"
#include "fuzz_check.h"
#include "marks/progress_steps.h"
#include "support/recording_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct TModelRead {
    Bytes Codes;           // for the positions the runs covered
    bool Stopped = false;  // a run reached past the end
    std::int64_t Next = 0; // the position after the last run read
};

// The runs one by one: a run that does not fit fills up to the end and stops the reading.
TModelRead ModelDecode(const Bytes& runs, std::int64_t size) {
    TModelRead r;
    for (const std::uint8_t run : runs) {
        const std::int64_t length = run / 8 + 1;
        const std::int64_t fits = std::min(length, std::max<std::int64_t>(size - r.Next, 0));
        r.Codes.insert(r.Codes.end(), static_cast<std::size_t>(fits), run % 8);
        r.Next += length;
        if (fits < length) {
            r.Stopped = true;
            break;
        }
    }
    return r;
}

Bytes ModelEncode(const Bytes& marks) {
    std::size_t n = marks.size();
    while (n > 0 && marks[n - 1] == 0) {
        --n;
    }
    Bytes runs;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && marks[j] == marks[i] && j - i < MaxRunLength) {
            ++j;
        }
        runs.push_back(static_cast<std::uint8_t>((j - i - 1) << 3 | marks[i]));
        i = j;
    }
    return runs;
}

// The percentages shown: each new, rising, within 0 .. 100.
void CheckProgress(const std::vector<std::string>& shown) {
    int last = -1;
    for (const std::string& text : shown) {
        FUZZ_CHECK(!text.empty() && text.back() == '%');
        const int value = std::atoi(text.c_str());
        FUZZ_CHECK(value > last && value <= 100);
        last = value;
    }
}

// Decodes runs for a document of size positions, fed in the given pieces.
Bytes Decode(const Bytes& runs, std::int64_t size, const std::vector<std::size_t>& pieces,
             bool withProgress, bool& stopped) {
    TRecordingHost host;
    TProgressSteps progress(host, size, -1);
    TMarksRunDecoder decoder(size);
    Bytes out;
    const auto flush = [&](std::int64_t from, const std::uint8_t* codes, std::int64_t n) {
        FUZZ_CHECK(from == static_cast<std::int64_t>(out.size())); // in order, no gaps
        FUZZ_CHECK(n > 0 && n <= TMarksRunDecoder::ChunkPositions && from + n <= size);
        // Whole blocks, but for the last.
        FUZZ_CHECK(from % TMarksRunDecoder::ChunkPositions == 0);
        for (std::int64_t i = 0; i < n; ++i) {
            FUZZ_CHECK(codes[i] <= 7);
        }
        out.insert(out.end(), codes, codes + n);
    };
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        piece = std::min(piece, runs.size() - at);
        decoder.Feed(runs.data() + at, piece, withProgress ? &progress : nullptr, flush);
        at += piece;
    }
    decoder.Feed(runs.data() + at, runs.size() - at, withProgress ? &progress : nullptr, flush);
    decoder.Finish(flush);
    FUZZ_CHECK(decoder.End() == static_cast<std::int64_t>(out.size()));
    CheckProgress(host.Progress);
    stopped = decoder.Stopped();
    return out;
}

// Encodes marks as those of a document in spans of chunk positions.
void CheckEncoding(const Bytes& marks, std::int64_t chunk, bool withProgress) {
    TByteDocument document;
    document.SetChunkSize(chunk);
    ReplaceDocument(document, Bytes(marks.size(), 0), marks);
    TRecordingHost host;
    TProgressSteps progress(host, static_cast<std::int64_t>(marks.size()), -1);
    const TEncodedMarks file = EncodeMarksFile(document, withProgress ? &progress : nullptr);
    FUZZ_CHECK(file.size() >= MarksFileIdentLength);
    FUZZ_CHECK(std::equal(MarksFileIdent, MarksFileIdent + MarksFileIdentLength, file.data()));
    const Bytes runs(file.data() + MarksFileIdentLength, file.data() + file.size());
    FUZZ_CHECK(runs == ModelEncode(marks));
    CheckProgress(host.Progress);

    // Read back into a document of the same size: the same marks, unmarked beyond the runs.
    bool stopped = false;
    Bytes decoded = Decode(runs, static_cast<std::int64_t>(marks.size()), {}, false, stopped);
    FUZZ_CHECK(!stopped);
    decoded.resize(marks.size(), 0);
    FUZZ_CHECK(decoded == marks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int64_t documentSize = in.ConsumeBool()
                                          ? in.ConsumeIntegralInRange<std::int64_t>(0, 300)
                                          : in.ConsumeIntegralInRange<std::int64_t>(0, 200000);
    const bool withProgress = in.ConsumeBool();
    std::vector<std::size_t> pieces(in.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (std::size_t& piece : pieces) {
        piece = in.ConsumeIntegralInRange<std::size_t>(0, 3000);
    }
    const Bytes runs = in.ConsumeRemainingBytes<std::uint8_t>();

    // The decoder against the model.
    const TModelRead model = ModelDecode(runs, documentSize);
    bool stopped = false;
    const Bytes decoded = Decode(runs, documentSize, pieces, withProgress, stopped);
    FUZZ_CHECK(decoded == model.Codes);
    FUZZ_CHECK(stopped == model.Stopped);

    // UnpackRuns writes 32 codes a run: exactly that much room behind the last run's start.
    if (!runs.empty()) {
        std::int64_t start = 0;
        for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
            start += runs[k] / 8 + 1;
        }
        auto* room = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(start) + 32));
        const std::int64_t end = UnpackRuns(runs.data(), runs.size(), room, 0);
        FUZZ_CHECK(end == start + runs.back() / 8 + 1);
        const TModelRead all = ModelDecode(runs, end);
        FUZZ_CHECK(std::equal(all.Codes.begin(), all.Codes.end(), room));
        std::free(room);
    }

    // Encoding: the marks just read, and the run bytes taken as marks themselves.
    // The document's spans, taken from its size so that the input keeps its meaning.
    const std::int64_t chunks[] = {TByteDocument::DefaultChunkSize, 1, 5, 64};
    const std::int64_t chunk = chunks[documentSize % 4];
    Bytes marks = decoded;
    marks.resize(static_cast<std::size_t>(documentSize), 0);
    CheckEncoding(marks, chunk, withProgress);
    Bytes noisy = runs;
    for (std::uint8_t& m : noisy) {
        m %= 8;
    }
    CheckEncoding(noisy, chunk, !withProgress);
    return 0;
}
