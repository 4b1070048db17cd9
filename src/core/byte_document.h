#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Mark codes: 0 unmarked, then red, green, blue, cyan, magenta, yellow. Never above 7.
enum TMarkCode : std::uint8_t {
    mcNone = 0,
    mcRed = 1,
    mcGreen = 2,
    mcBlue = 3,
    mcCyan = 4,
    mcMagenta = 5,
    mcYellow = 6,
};
constexpr int MarkColorCount = 6;

struct TRgb {
    std::uint8_t R, G, B;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// Cell background of a mark code, and the companion colour used for the cursor's twin cell.
TRgb MarkColor(std::uint8_t code);
TRgb MarkCursorColor(std::uint8_t code);

// A run of contiguous document bytes and their mark codes, as the store holds them. Marks is
// nullptr where no byte of the run is marked. A span stays valid until the next edit.
struct TSpan {
    std::int64_t Position = 0; // of Bytes[0]
    std::int64_t Length = 0;   // 0 only for a position outside the document
    const std::uint8_t* Bytes = nullptr;
    const std::uint8_t* Marks = nullptr;
    std::int64_t End() const { return Position + Length; }
    std::uint8_t MarkAt(std::int64_t i) const { return Marks != nullptr ? Marks[i] : 0; }
};

struct TChunk;
class TChunkTree;

// Contents being put together for a whole replacement of the document (a load, the clipboard):
// bytes are written straight into the store's own memory, then handed over with Adopt.
class TContents {
public:
    TContents(TContents&&) noexcept;
    TContents& operator=(TContents&&) noexcept;
    ~TContents();

    std::int64_t Size() const;
    // Room for up to atMost further bytes at the end, at least one (atMost > 0): the caller
    // writes into it and then says with Commit how many it wrote. Throws std::bad_alloc.
    struct TRoom {
        std::uint8_t* Bytes;
        std::int64_t Length;
    };
    std::vector<TRoom> Reserve(std::int64_t atMost);
    void Commit(std::int64_t n);
    // Appends a copy of n bytes. Throws std::bad_alloc, keeping what was there.
    void Append(const std::uint8_t* bytes, std::int64_t n);

private:
    friend class TByteDocument;
    explicit TContents(std::unique_ptr<TChunkTree> tree);
    void ReleasePending();
    std::unique_ptr<TChunkTree> Tree;
    std::vector<TChunk*> Pending; // the chunks of Reserve's rooms, not yet committed
    std::int64_t Reserved = 0;
};

// The one document: bytes and, in parallel, one mark code per byte. Bytes are read through
// spans and accessors and changed only through the edits below. Every edit that needs memory
// throws std::bad_alloc, leaving the document as it was, when the memory cannot be had.
class TByteDocument {
public:
    // The largest document the editor takes.
    static constexpr std::int32_t MaxSize =
        std::numeric_limits<std::int32_t>::max() / 65536 * 65536;

    TByteDocument();
    ~TByteDocument();
    TByteDocument(const TByteDocument&) = delete;
    TByteDocument& operator=(const TByteDocument&) = delete;

    std::int64_t Size() const;
    bool HasData() const { return Size() > 0; }
    // The byte and the mark at p, 0 <= p < Size().
    std::uint8_t ByteAt(std::int64_t p) const;
    std::uint8_t MarkAt(std::int64_t p) const;

    // The span that holds p, starting at p and reaching to the end of its run; Length 0 for a
    // p outside [0, Size()).
    TSpan SpanFrom(std::int64_t p) const;
    // The span that holds p - 1, from the start of its run up to (not including) p; Length 0
    // for a p outside (0, Size()].
    TSpan SpanTo(std::int64_t p) const;
    // Walks the spans of [from, to), each cut to the range, forward or backward; f(const
    // TSpan&) answers false to stop. Both answer false when f stopped them.
    template <class F> bool Forward(std::int64_t from, std::int64_t to, F&& f) const;
    template <class F> bool Backward(std::int64_t from, std::int64_t to, F&& f) const;
    // Copies of [p, p + n) (either out may be nullptr).
    void CopyOut(std::int64_t p, std::int64_t n, std::uint8_t* bytes, std::uint8_t* marks) const;
    std::vector<std::uint8_t> BytesOf(std::int64_t p, std::int64_t n) const;
    std::vector<std::uint8_t> MarksOf(std::int64_t p, std::int64_t n) const;

    // --- Edits. None of them counts changes; the callers keep ChangeCount. ---

    // Overwrites n bytes from p (inside the document); marks stay. Needs no memory.
    void Overwrite(std::int64_t p, const std::uint8_t* bytes, std::int64_t n);
    void SetByte(std::int64_t p, std::uint8_t value) { Overwrite(p, &value, 1); }
    // Inserts n bytes at p (0 <= p <= Size()), with the given marks or unmarked (nullptr).
    void Insert(std::int64_t p, const std::uint8_t* bytes, const std::uint8_t* marks,
                std::int64_t n);
    // Inserts count unmarked bytes at p, the pattern (length bytes) repeated from its start.
    void InsertRepeated(std::int64_t p, const std::uint8_t* pattern, std::int64_t length,
                        std::int64_t count);
    // Removes n bytes from p (inside the document) with their marks. Needs no memory.
    void Remove(std::int64_t p, std::int64_t n);
    // Gives n positions from p the mark code (0 unmarks, which needs no memory), or the codes.
    void FillMarks(std::int64_t p, std::int64_t n, std::uint8_t code);
    void SetMark(std::int64_t p, std::uint8_t code) { FillMarks(p, 1, code); }
    void WriteMarks(std::int64_t p, const std::uint8_t* codes, std::int64_t n);
    // The writable marks from p to the end of its span, made (all 0) where there were none.
    // A caller that writes the first `written` of them whole says so: new marks are then not
    // cleared there first. Throws std::bad_alloc.
    std::uint8_t* MarksForWriting(std::int64_t p, std::int64_t written = 0);
    // Releases every mark (all unmarked) and answers how many positions were marked.
    std::int64_t ClearAllMarks();

    // The same exchange at many places in one pass: at each of n ascending, non-overlapping
    // positions of the document as it stands, oldLength bytes go out and newLength bytes
    // (bytesOf(i)) come in. The first min(oldLength, newLength) positions of a run keep their
    // marks, gained positions are unmarked. positions(f) calls f(i, position) for i = 0 .. n-1
    // in ascending order; it is called twice. Linear in the document however many runs there
    // are; only the chunks the runs reach are rewritten, each in place.
    template <class EachPosition, class NewBytes>
    void ExchangeRuns(EachPosition&& positions, std::int64_t n, std::int64_t oldLength,
                      std::int64_t newLength, NewBytes&& bytesOf);

    // Empty contents that Adopt can take (same memory rules and allocation hook).
    TContents NewContents() const;
    // Replaces the whole document by contents. With keepMarks, positions below the old size
    // keep their mark codes and the rest are unmarked; otherwise every position is unmarked.
    // Throws std::bad_alloc (only with keepMarks) leaving the document as it was.
    void Adopt(TContents&& contents, bool keepMarks);
    // Empties the document (bytes and marks).
    void Clear();

    // Changes made since the last load or save, counted up by edits and down by their undo.
    std::int32_t ChangeCount() const { return Changes; }
    void CountChanges(std::int32_t delta) { Changes += delta; }
    void ResetChangeCount() { Changes = 0; }
    // The number of a new user operation; every action it records carries it.
    std::int32_t NextGroup() { return ++Groups; }
    std::int32_t LastGroup() const { return Groups; }

    // Throws std::bad_alloc when the allocation hook refuses n bytes. Everything that
    // allocates on behalf of the document (its own growth, the copies kept by actions) asks
    // here first, so tests can make the next allocation fail.
    void CheckAllocation(std::size_t n) const;
    // Test hook: called before every allocation with its size; returning false makes it fail.
    std::function<bool(std::size_t)> AllocationHook;

    // The longest run the store keeps in one piece. Tests set a small one on an empty
    // document to put span boundaries where they want them.
    static constexpr std::int64_t DefaultChunkSize = 16384;
    void SetChunkSize(std::int64_t n);
    // Bytes of mark memory held (for tests of what stays unallocated).
    std::int64_t MarkMemory() const;

private:
    friend class TSpanCursor;
    friend class TRunExchange;
    std::unique_ptr<TChunkTree> Tree;
    std::int32_t Changes = 0;
    std::int32_t Groups = 0;
};

// Walks the spans of a document one after another from a position, forward (spans from p on)
// or backward (spans before p), a few steps each on average. The first span is cut at p. Valid
// until the next edit.
class TSpanCursor {
public:
    TSpanCursor(const TByteDocument& d, std::int64_t p, bool backward);
    // The next span; false when there is none.
    bool Next(TSpan& s);

private:
    std::vector<const TChunk*> Pending; // ancestors still to be visited, nearest last
    const TChunk* Current = nullptr;
    std::int64_t Start = 0; // of Current
    std::int64_t Cut = 0;   // where the first span is cut
    bool Backward;
    bool First = true;
};

// The passes of ExchangeRuns: every position is counted, the memory is had, then every
// position is put with its new bytes.
class TRunExchange {
public:
    TRunExchange(TByteDocument& d, std::int64_t n, std::int64_t oldLength, std::int64_t newLength);
    ~TRunExchange();
    TRunExchange(const TRunExchange&) = delete;
    TRunExchange& operator=(const TRunExchange&) = delete;
    void Count(std::int64_t q);
    // Throws std::bad_alloc with the document as it was.
    void Prepare();
    void Put(std::int64_t q, const std::uint8_t* bytes);
    void Finish();

private:
    struct TWork;
    std::unique_ptr<TWork> W;
};

template <class EachPosition, class NewBytes>
void TByteDocument::ExchangeRuns(EachPosition&& positions, std::int64_t n, std::int64_t oldLength,
                                 std::int64_t newLength, NewBytes&& bytesOf) {
    if (n <= 0) {
        return;
    }
    TRunExchange exchange(*this, n, oldLength, newLength);
    positions([&exchange](std::int64_t, std::int64_t q) { exchange.Count(q); });
    exchange.Prepare();
    positions([&](std::int64_t i, std::int64_t q) { exchange.Put(q, bytesOf(i)); });
    exchange.Finish();
}

template <class F> bool TByteDocument::Forward(std::int64_t from, std::int64_t to, F&& f) const {
    if (from >= to) {
        return true;
    }
    TSpanCursor cursor(*this, from, false);
    TSpan s;
    while (cursor.Next(s)) {
        if (s.End() >= to) {
            s.Length = to - s.Position;
            return f(static_cast<const TSpan&>(s));
        }
        if (!f(static_cast<const TSpan&>(s))) {
            return false;
        }
    }
    return true;
}

template <class F> bool TByteDocument::Backward(std::int64_t from, std::int64_t to, F&& f) const {
    if (from >= to) {
        return true;
    }
    TSpanCursor cursor(*this, to, true);
    TSpan s;
    while (cursor.Next(s)) {
        if (s.Position <= from) {
            const std::int64_t cut = from - s.Position;
            s.Position = from;
            s.Length -= cut;
            s.Bytes += cut;
            if (s.Marks != nullptr) {
                s.Marks += cut;
            }
            return f(static_cast<const TSpan&>(s));
        }
        if (!f(static_cast<const TSpan&>(s))) {
            return false;
        }
    }
    return true;
}

