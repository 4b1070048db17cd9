#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TByteDocument;
class TProgressSteps;

// Marks files: the identification text, then one run byte per run of equal mark codes from
// position 0 up to the last marked position: (run length - 1) << 3 | code, a run covering 1 .. 32
// positions.
inline constexpr char MarksFileIdent[] = "Vantrokelmissory Marks V1";
inline constexpr std::size_t MarksFileIdentLength = sizeof(MarksFileIdent) - 1;
inline constexpr int MaxRunLength = 32;

// The bytes of a marks file, in memory of their own that is given back whole.
class TEncodedMarks {
public:
    // Room for capacity bytes; throws std::bad_alloc when there is none.
    explicit TEncodedMarks(std::size_t capacity);
    ~TEncodedMarks();
    TEncodedMarks(TEncodedMarks&& other) noexcept;
    TEncodedMarks& operator=(TEncodedMarks&&) = delete;

    std::uint8_t* Bytes = nullptr;
    std::size_t Size = 0;
    const std::uint8_t* data() const { return Bytes; }
    std::size_t size() const { return Size; }

private:
    std::size_t Mapped = 0;
};

// The whole file for the marks of the document. progress, when given, is passed every position
// up to the last marked one (its denominator). Throws std::bad_alloc when the memory for the
// file cannot be had.
TEncodedMarks EncodeMarksFile(const TByteDocument& document, TProgressSteps* progress);

// The last marked position of the document, -1 when no position is marked.
std::int64_t LastMarkedPosition(const TByteDocument& document);

// Unpacks count run bytes into base + position on, each as 32 bytes of its code (the room
// behind must take them); answers the position after the last run.
std::int64_t UnpackRuns(const std::uint8_t* runs, std::size_t count, std::uint8_t* base,
                        std::int64_t position);

// Unpacks run bytes into the codes of the positions they cover, a block at a time, for a
// document of size positions: positions beyond it stop the reading.
class TMarksRunDecoder {
public:
    static constexpr std::int64_t ChunkPositions = 65536;

    explicit TMarksRunDecoder(std::int64_t size);

    // Decodes run bytes; a run that starts at or reaches past the end stops the reading (the
    // remaining bytes are not looked at). Calls flush(from, codes, n) whenever a block of
    // positions is complete, and progress->Sample after every run byte.
    template <typename Flush>
    void Feed(const std::uint8_t* runs, std::size_t n, TProgressSteps* progress, Flush&& flush);
    // Hands on the last, partial block.
    template <typename Flush> void Finish(Flush&& flush);

    bool Stopped() const { return IsStopped; }
    // Where the runs ended: the first position no run covered (at most the document size).
    std::int64_t End() const;

private:
    std::int64_t Size;
    std::int64_t Position = 0; // counts on over runs beyond the end
    std::int64_t ChunkStart = 0;
    bool IsStopped = false;
    std::vector<std::uint8_t> Codes; // ChunkPositions and room for one run beyond
};

#include "marks/marks_codec_inl.h"
