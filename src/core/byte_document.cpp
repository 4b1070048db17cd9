#include "core/byte_document.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr TRgb MarkColors[7] = {
    {255, 255, 255}, {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
    {0, 255, 255},   {255, 0, 255}, {255, 255, 0},
};
constexpr TRgb MarkCursorColors[7] = {
    {128, 128, 128}, {128, 0, 0},   {0, 128, 0},   {0, 0, 128},
    {0, 128, 128},   {128, 0, 128}, {128, 128, 0},
};

int ColorRow(std::uint8_t code) {
    const int c = code & 0x7F;
    return (c >= 1 && c <= 6) ? c : 0;
}

bool AnyNonZero(const std::uint8_t* p, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        if (p[i] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

TRgb MarkColor(std::uint8_t code) {
    return MarkColors[ColorRow(code)];
}
TRgb MarkCursorColor(std::uint8_t code) {
    return MarkCursorColors[ColorRow(code)];
}

// --- The chunk tree ---
//
// The document is a sequence of chunks, each a block of at most ChunkSize bytes (an exchange may
// leave one larger until it is next cut) and, once a byte in it is marked, a block of as many mark
// codes. The chunks are the nodes of a treap ordered by position: every node knows the byte count
// of its subtree, so a position is found, and a chunk put in or taken out, in O(log n) steps.
// Priorities come from a fixed-seed generator, so every run builds the same shapes.

// One mapping that the chunks of a load share, so that a gigabyte is not 65536 allocations. A
// chunk that leaves it gives its pages back at once; the mapping goes with its last chunk.
struct TSlab {
    std::uint8_t* Base;
    std::size_t Bytes;
    std::int64_t Users;
};

struct TChunk {
    TSlab* Slab = nullptr; // where Bytes lies in a slab; otherwise Bytes is its own block
    TChunk* Left = nullptr;
    TChunk* Right = nullptr;
    std::int64_t Total = 0; // bytes of the subtree
    std::uint32_t Priority = 0;
    std::int32_t Length = 0;
    std::int32_t Capacity = 0;
    std::uint8_t* Bytes = nullptr;
    std::uint8_t* Marks = nullptr; // Capacity codes, or nullptr while nothing in it is marked
};

class TChunkTree {
public:
    TChunkTree(std::int64_t chunkSize, const std::function<bool(std::size_t)>* hook)
        : ChunkSize(chunkSize), Hook(hook) {}
    ~TChunkTree() {
        // The whole tree goes: its slabs are unmapped whole, no page is given back one by one.
        Dropping = true;
        FreeTree(Root);
        FreeSpareMarks();
    }
    TChunkTree(const TChunkTree&) = delete;
    TChunkTree& operator=(const TChunkTree&) = delete;

    TChunk* Root = nullptr;
    std::int64_t ChunkSize;
    const std::function<bool(std::size_t)>* Hook;
    std::uint64_t Seed = 0x2545F4914F6CDD1Dull;
    std::int64_t MarkBytes = 0;
    bool Dropping = false;
    // Mark blocks of chunks that were unmarked whole, kept for the next chunks to be marked:
    // unmarking and marking again then costs neither pages given back and faulted in again
    // nor zeroing by the system. At most SpareMarkLimit bytes wait; the rest goes back at once.
    static constexpr std::int64_t SpareMarkLimit = std::int64_t{64} << 20;
    std::vector<std::uint8_t*> SpareMarks;

    static std::int64_t Total(const TChunk* c) { return c != nullptr ? c->Total : 0; }
    static void Update(TChunk* c) { c->Total = Total(c->Left) + c->Length + Total(c->Right); }
    std::int64_t Size() const { return Total(Root); }

    void Ask(std::size_t n) const {
        if (Hook != nullptr && *Hook && !(*Hook)(n)) {
            throw std::bad_alloc();
        }
    }

    std::uint32_t NextPriority() {
        Seed ^= Seed << 13;
        Seed ^= Seed >> 7;
        Seed ^= Seed << 17;
        return static_cast<std::uint32_t>(Seed >> 16);
    }

    // A fresh chunk with room for capacity bytes (no marks). Throws std::bad_alloc.
    TChunk* NewChunk(std::int64_t capacity) {
        auto* c = new TChunk;
        c->Bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(capacity)));
        if (c->Bytes == nullptr) {
            delete c;
            throw std::bad_alloc();
        }
        c->Capacity = static_cast<std::int32_t>(capacity);
        c->Priority = NextPriority();
        return c;
    }
    void FreeChunk(TChunk* c) {
        DropMarks(c);
        ReleaseBytes(c, !Dropping);
        delete c;
    }
    static void ReleaseBytes(TChunk* c, bool giveBack = true) {
        TSlab* slab = c->Slab;
        if (slab == nullptr) {
            std::free(c->Bytes);
            return;
        }
        c->Slab = nullptr;
        if (--slab->Users == 0) {
            ::munmap(slab->Base, slab->Bytes);
            delete slab;
            return;
        }
        static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto from = reinterpret_cast<std::uintptr_t>(c->Bytes);
        if (giveBack && from % page == 0 && static_cast<std::uintptr_t>(c->Capacity) % page == 0) {
            ::madvise(c->Bytes, static_cast<std::size_t>(c->Capacity), MADV_DONTNEED);
        }
    }
    // count chunks of capacity chunkSize each in one slab. Throws std::bad_alloc.
    std::vector<TChunk*> NewSlabChunks(std::int64_t count, std::int64_t chunkSize) {
        const auto bytes = static_cast<std::size_t>(count * chunkSize);
        void* base =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto* slab = new (std::nothrow) TSlab{static_cast<std::uint8_t*>(base), bytes, 0};
        std::vector<TChunk*> made;
        try {
            if (slab == nullptr) {
                throw std::bad_alloc();
            }
            made.reserve(static_cast<std::size_t>(count));
            for (std::int64_t i = 0; i < count; ++i) {
                auto* c = new TChunk;
                c->Slab = slab;
                ++slab->Users;
                c->Bytes = slab->Base + i * chunkSize;
                c->Capacity = static_cast<std::int32_t>(chunkSize);
                c->Priority = NextPriority();
                made.push_back(c);
            }
        } catch (...) {
            for (TChunk* c : made) {
                FreeChunk(c);
            }
            if (made.empty()) {
                ::munmap(base, bytes);
                delete slab;
            }
            throw;
        }
        return made;
    }
    void FreeTree(TChunk* c) {
        // Iterative, so that no shape of tree can exhaust the stack.
        std::vector<TChunk*> pending;
        if (c != nullptr) {
            pending.push_back(c);
        }
        while (!pending.empty()) {
            TChunk* n = pending.back();
            pending.pop_back();
            if (n->Left != nullptr) {
                pending.push_back(n->Left);
            }
            if (n->Right != nullptr) {
                pending.push_back(n->Right);
            }
            FreeChunk(n);
        }
    }

    // Marks for a chunk that has none, all 0 but for [writtenFrom, writtenTo), which the caller
    // is about to write whole. Throws std::bad_alloc.
    void MakeMarks(TChunk* c, std::int64_t writtenFrom = 0, std::int64_t writtenTo = 0) {
        if (c->Marks != nullptr) {
            return;
        }
        const auto capacity = static_cast<std::size_t>(c->Capacity);
        Ask(capacity);
        std::uint8_t* m = nullptr;
        if (c->Capacity == ChunkSize && !SpareMarks.empty()) {
            m = SpareMarks.back();
            SpareMarks.pop_back();
        } else if (writtenFrom >= writtenTo) {
            m = static_cast<std::uint8_t*>(std::calloc(capacity, 1));
            writtenFrom = writtenTo = c->Capacity; // fresh zeroed memory: nothing to clear
        } else {
            m = static_cast<std::uint8_t*>(std::malloc(capacity));
        }
        if (m == nullptr) {
            throw std::bad_alloc();
        }
        if (writtenFrom >= writtenTo) {
            writtenFrom = writtenTo = c->Capacity;
        }
        std::memset(m, 0, static_cast<std::size_t>(writtenFrom));
        std::memset(m + writtenTo, 0, capacity - static_cast<std::size_t>(writtenTo));
        c->Marks = m;
        MarkBytes += c->Capacity;
    }
    void DropMarks(TChunk* c) {
        if (c->Marks == nullptr) {
            return;
        }
        if (!Dropping && c->Capacity == ChunkSize &&
            static_cast<std::int64_t>(SpareMarks.size() + 1) * ChunkSize <= SpareMarkLimit) {
            SpareMarks.push_back(c->Marks);
        } else {
            std::free(c->Marks);
        }
        c->Marks = nullptr;
        MarkBytes -= c->Capacity;
    }
    void FreeSpareMarks() {
        for (std::uint8_t* m : SpareMarks) {
            std::free(m);
        }
        SpareMarks.clear();
    }

    // Makes room for at least n bytes (and marks, where the chunk has them); the contents stay.
    // The hook has been asked by the caller. Throws std::bad_alloc, the chunk still usable.
    void Grow(TChunk* c, std::int64_t n) {
        if (n <= c->Capacity) {
            return;
        }
        const auto bytes = static_cast<std::size_t>(n);
        if (c->Slab != nullptr) {
            // A chunk in a slab moves out into a block of its own.
            void* b = std::malloc(bytes);
            if (b == nullptr) {
                throw std::bad_alloc();
            }
            std::memcpy(b, c->Bytes, static_cast<std::size_t>(c->Length));
            ReleaseBytes(c);
            c->Bytes = static_cast<std::uint8_t*>(b);
        } else {
            void* b = std::realloc(c->Bytes, bytes);
            if (b == nullptr) {
                throw std::bad_alloc();
            }
            c->Bytes = static_cast<std::uint8_t*>(b);
        }
        if (c->Marks != nullptr) {
            void* m = std::realloc(c->Marks, bytes);
            if (m == nullptr) {
                throw std::bad_alloc(); // the bytes' block is only larger than it need be
            }
            c->Marks = static_cast<std::uint8_t*>(m);
            MarkBytes += n - c->Capacity;
        }
        c->Capacity = static_cast<std::int32_t>(n);
    }

    // The chunk holding p (0 <= p < Size()) and the position of its first byte.
    TChunk* Find(std::int64_t p, std::int64_t& start) const {
        TChunk* c = Root;
        std::int64_t base = 0;
        while (c != nullptr) {
            const std::int64_t left = Total(c->Left);
            if (p < left) {
                c = c->Left;
            } else if (p < left + c->Length) {
                start = base + left;
                return c;
            } else {
                p -= left + c->Length;
                base += left + c->Length;
                c = c->Right;
            }
        }
        start = base;
        return nullptr;
    }

    // Adds delta to the totals on the way to the chunk holding p, in the tree at root.
    static void AddOnPath(TChunk* root, std::int64_t p, std::int64_t delta) {
        TChunk* c = root;
        while (c != nullptr) {
            const std::int64_t left = Total(c->Left);
            c->Total += delta;
            if (p < left) {
                c = c->Left;
            } else if (p < left + c->Length) {
                return;
            } else {
                p -= left + c->Length;
                c = c->Right;
            }
        }
    }

    static TChunk* Merge(TChunk* a, TChunk* b) {
        if (a == nullptr) {
            return b;
        }
        if (b == nullptr) {
            return a;
        }
        if (a->Priority > b->Priority) {
            a->Right = Merge(a->Right, b);
            Update(a);
            return a;
        }
        b->Left = Merge(a, b->Left);
        Update(b);
        return b;
    }

    // Splits into the chunks that start before p and the rest.
    static void Split(TChunk* c, std::int64_t p, TChunk*& l, TChunk*& r) {
        if (c == nullptr) {
            l = r = nullptr;
            return;
        }
        const std::int64_t left = Total(c->Left);
        if (p <= left) {
            Split(c->Left, p, l, c->Left);
            Update(c);
            r = c;
        } else {
            Split(c->Right, p - left - c->Length, c->Right, r);
            Update(c);
            l = c;
        }
    }

    // The largest chunk boundary of the tree at c that is at most n bytes from its start.
    static std::int64_t BoundaryAtMost(const TChunk* c, std::int64_t n) {
        std::int64_t base = 0;
        while (c != nullptr) {
            const std::int64_t left = Total(c->Left);
            if (n < left) {
                c = c->Left;
            } else if (n < left + c->Length) {
                return base + left;
            } else {
                base += left + c->Length;
                n -= left + c->Length;
                c = c->Right;
            }
        }
        return base;
    }

    // The chunks in order.
    void InOrder(std::vector<TChunk*>& out) const {
        std::vector<TChunk*> stack;
        TChunk* c = Root;
        while (c != nullptr || !stack.empty()) {
            while (c != nullptr) {
                stack.push_back(c);
                c = c->Left;
            }
            c = stack.back();
            stack.pop_back();
            out.push_back(c);
            c = c->Right;
        }
    }

    // A tree of the chunks in the given order, each with a fresh priority.
    TChunk* Build(const std::vector<TChunk*>& chunks) {
        // The right spine of a treap built from left to right, kept on a stack.
        std::vector<TChunk*> spine;
        for (TChunk* c : chunks) {
            c->Priority = NextPriority();
            c->Left = c->Right = nullptr;
            TChunk* last = nullptr;
            while (!spine.empty() && spine.back()->Priority < c->Priority) {
                last = spine.back();
                spine.pop_back();
                Update(last);
            }
            c->Left = last;
            if (!spine.empty()) {
                spine.back()->Right = c;
            }
            spine.push_back(c);
        }
        for (std::size_t i = spine.size(); i-- > 0;) {
            Update(spine[i]);
        }
        return spine.empty() ? nullptr : spine.front();
    }

    // Chunks for n bytes: full ones and a last one with room to grow a little. Throws
    // std::bad_alloc with none of them left allocated; the hook has been asked.
    std::vector<TChunk*> NewChunks(std::int64_t n) {
        std::vector<TChunk*> made;
        try {
            while (n > 0) {
                const std::int64_t length = std::min(n, ChunkSize);
                const std::int64_t capacity =
                    length == ChunkSize ? ChunkSize : std::min(ChunkSize, (length + 63) / 64 * 64);
                TChunk* c = NewChunk(capacity);
                made.push_back(c);
                c->Length = static_cast<std::int32_t>(length);
                n -= length;
            }
        } catch (...) {
            for (TChunk* c : made) {
                FreeChunk(c);
            }
            throw;
        }
        return made;
    }

    // Fills freshly made chunks from bytes and marks (marks may be nullptr). Throws
    // std::bad_alloc (the chunks then still belong to the caller).
    void FillChunks(const std::vector<TChunk*>& chunks, const std::uint8_t* bytes,
                    const std::uint8_t* marks) {
        std::int64_t at = 0;
        for (TChunk* c : chunks) {
            std::memcpy(c->Bytes, bytes + at, static_cast<std::size_t>(c->Length));
            if (marks != nullptr && AnyNonZero(marks + at, c->Length)) {
                MakeMarks(c);
                std::memcpy(c->Marks, marks + at, static_cast<std::size_t>(c->Length));
            }
            at += c->Length;
        }
    }
};

// --- TSpanCursor ---

namespace {

// The chunk after one whose subtree on the walking side is child: the nearest one down that
// subtree (following toward, the side walked from), or the nearest ancestor still waiting.
template <class TNode>
TNode* NextInOrder(TNode* child, TChunk* TChunk::*toward, std::vector<TNode*>& pending) {
    if (child != nullptr) {
        while (child->*toward != nullptr) {
            pending.push_back(child);
            child = child->*toward;
        }
        return child;
    }
    if (pending.empty()) {
        return nullptr;
    }
    TNode* next = pending.back();
    pending.pop_back();
    return next;
}

} // namespace

TSpanCursor::TSpanCursor(const TByteDocument& d, std::int64_t p, bool backward)
    : Cut(p), Backward(backward) {
    const std::int64_t size = d.Size();
    const std::int64_t at = backward ? p - 1 : p;
    if (at < 0 || at >= size) {
        return;
    }
    Pending.reserve(64);
    // Down to the chunk holding at, keeping the ancestors that come after it in walking order.
    const TChunk* c = d.Tree->Root;
    std::int64_t base = 0;
    while (c != nullptr) {
        const std::int64_t left = TChunkTree::Total(c->Left);
        if (at < base + left) {
            if (!backward) {
                Pending.push_back(c);
            }
            c = c->Left;
        } else if (at < base + left + c->Length) {
            Current = c;
            Start = base + left;
            return;
        } else {
            if (backward) {
                Pending.push_back(c);
            }
            base += left + c->Length;
            c = c->Right;
        }
    }
}

bool TSpanCursor::Next(TSpan& s) {
    if (Current == nullptr) {
        return false;
    }
    const TChunk* c = Current;
    if (!Backward) {
        const std::int64_t off = First ? Cut - Start : 0;
        s = {Start + off, c->Length - off, c->Bytes + off,
             c->Marks != nullptr ? c->Marks + off : nullptr};
        // The next chunk: the leftmost of the right subtree, or the nearest ancestor waiting.
        Start += c->Length;
        Current = NextInOrder<const TChunk>(c->Right, &TChunk::Left, Pending);
    } else {
        const std::int64_t length = First ? Cut - Start : c->Length;
        s = {Start, length, c->Bytes, c->Marks};
        Current = NextInOrder<const TChunk>(c->Left, &TChunk::Right, Pending);
        if (Current != nullptr) {
            Start -= Current->Length;
        }
    }
    First = false;
    return true;
}

// --- TContents ---

TContents::TContents(std::unique_ptr<TChunkTree> tree) : Tree(std::move(tree)) {}
TContents::TContents(TContents&& other) noexcept
    : Tree(std::move(other.Tree)), Pending(std::move(other.Pending)), Reserved(other.Reserved) {
    other.Pending.clear();
    other.Reserved = 0;
}

TContents& TContents::operator=(TContents&& other) noexcept {
    if (this != &other) {
        if (Tree) {
            ReleasePending();
        }
        Tree = std::move(other.Tree);
        Pending = std::move(other.Pending);
        Reserved = other.Reserved;
        other.Pending.clear();
        other.Reserved = 0;
    }
    return *this;
}

TContents::~TContents() {
    // Rooms reserved and never committed (a read that failed half-way) go with the contents.
    if (Tree) {
        ReleasePending();
    }
}

std::int64_t TContents::Size() const {
    return Tree->Size();
}

std::vector<TContents::TRoom> TContents::Reserve(std::int64_t atMost) {
    ReleasePending();
    std::vector<TRoom> rooms;
    if (atMost <= 0) {
        return rooms;
    }
    // At most 2^18 chunks a reservation (2 GiB in the usual chunks): a claim of gigabytes in a
    // test's tiny chunks would otherwise cost more in nodes than in bytes.
    constexpr std::int64_t MostChunks = std::int64_t{1} << 18;
    const std::int64_t chunkSize =
        std::max(Tree->ChunkSize, (atMost + MostChunks - 1) / MostChunks);
    const std::int64_t count = (atMost + chunkSize - 1) / chunkSize;
    Tree->Ask(static_cast<std::size_t>(count * chunkSize));
    Pending = Tree->NewSlabChunks(count, chunkSize);
    std::int64_t left = atMost;
    for (TChunk* c : Pending) {
        const std::int64_t length = std::min(left, chunkSize);
        rooms.push_back({c->Bytes, length});
        left -= length;
    }
    Reserved = atMost;
    return rooms;
}

void TContents::Commit(std::int64_t n) {
    n = std::clamp<std::int64_t>(n, 0, Reserved);
    std::vector<TChunk*> taken;
    for (TChunk* c : Pending) {
        const std::int64_t length = std::min(n, static_cast<std::int64_t>(c->Capacity));
        if (length == 0) {
            Tree->FreeChunk(c);
            continue;
        }
        c->Length = static_cast<std::int32_t>(length);
        n -= length;
        taken.push_back(c);
    }
    Pending.clear();
    Reserved = 0;
    if (!taken.empty()) {
        Tree->Root = TChunkTree::Merge(Tree->Root, Tree->Build(taken));
    }
}

void TContents::ReleasePending() {
    for (TChunk* c : Pending) {
        Tree->FreeChunk(c);
    }
    Pending.clear();
    Reserved = 0;
}

void TContents::Append(const std::uint8_t* bytes, std::int64_t n) {
    if (n <= 0) {
        return;
    }
    const std::vector<TRoom> rooms = Reserve(n);
    std::int64_t at = 0;
    for (const TRoom& r : rooms) {
        std::memcpy(r.Bytes, bytes + at, static_cast<std::size_t>(r.Length));
        at += r.Length;
    }
    Commit(n);
}

// --- TByteDocument ---

TByteDocument::TByteDocument()
    : Tree(std::make_unique<TChunkTree>(DefaultChunkSize, &AllocationHook)) {}

TByteDocument::~TByteDocument() = default;

void TByteDocument::CheckAllocation(std::size_t n) const {
    if (AllocationHook && !AllocationHook(n)) {
        throw std::bad_alloc();
    }
}

void TByteDocument::SetChunkSize(std::int64_t n) {
    if (Size() == 0 && n > 0) {
        Tree->FreeSpareMarks(); // blocks of the old size
        Tree->ChunkSize = std::min<std::int64_t>(n, 1 << 30);
    }
}

std::int64_t TByteDocument::MarkMemory() const {
    return Tree->MarkBytes;
}

std::int64_t TByteDocument::Size() const {
    return Tree->Size();
}

std::uint8_t TByteDocument::ByteAt(std::int64_t p) const {
    std::int64_t start = 0;
    const TChunk* c = Tree->Find(p, start);
    return c != nullptr ? c->Bytes[p - start] : 0;
}

std::uint8_t TByteDocument::MarkAt(std::int64_t p) const {
    std::int64_t start = 0;
    const TChunk* c = Tree->Find(p, start);
    return c != nullptr && c->Marks != nullptr ? c->Marks[p - start] : 0;
}

TSpan TByteDocument::SpanFrom(std::int64_t p) const {
    if (p < 0 || p >= Size()) {
        return {p, 0, nullptr, nullptr};
    }
    std::int64_t start = 0;
    const TChunk* c = Tree->Find(p, start);
    const std::int64_t off = p - start;
    return {p, c->Length - off, c->Bytes + off, c->Marks != nullptr ? c->Marks + off : nullptr};
}

TSpan TByteDocument::SpanTo(std::int64_t p) const {
    if (p <= 0 || p > Size()) {
        return {p, 0, nullptr, nullptr};
    }
    std::int64_t start = 0;
    const TChunk* c = Tree->Find(p - 1, start);
    return {start, p - start, c->Bytes, c->Marks};
}

void TByteDocument::CopyOut(std::int64_t p, std::int64_t n, std::uint8_t* bytes,
                            std::uint8_t* marks) const {
    Forward(p, p + n, [&](const TSpan& s) {
        const auto at = static_cast<std::size_t>(s.Position - p);
        const auto length = static_cast<std::size_t>(s.Length);
        if (bytes != nullptr) {
            std::memcpy(bytes + at, s.Bytes, length);
        }
        if (marks != nullptr) {
            if (s.Marks != nullptr) {
                std::memcpy(marks + at, s.Marks, length);
            } else {
                std::memset(marks + at, 0, length);
            }
        }
        return true;
    });
}

std::vector<std::uint8_t> TByteDocument::BytesOf(std::int64_t p, std::int64_t n) const {
    n = std::clamp<std::int64_t>(std::min(n, Size() - p), 0, Size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n));
    CopyOut(p, n, out.data(), nullptr);
    return out;
}

std::vector<std::uint8_t> TByteDocument::MarksOf(std::int64_t p, std::int64_t n) const {
    n = std::clamp<std::int64_t>(std::min(n, Size() - p), 0, Size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n));
    CopyOut(p, n, nullptr, out.data());
    return out;
}

namespace {

// Calls f(chunk, offset, length, position) for the parts of the chunks that [p, p + n) covers,
// in order, walking the tree as the span cursor does.
template <class F> void EachChunkPart(const TChunkTree& t, std::int64_t p, std::int64_t n, F f) {
    const std::int64_t end = std::min(p + n, t.Size());
    if (p < 0 || p >= end) {
        return;
    }
    std::vector<TChunk*> pending;
    TChunk* c = t.Root;
    std::int64_t base = 0;
    while (c != nullptr) {
        const std::int64_t left = TChunkTree::Total(c->Left);
        if (p < base + left) {
            pending.push_back(c);
            c = c->Left;
        } else if (p < base + left + c->Length) {
            base += left;
            break;
        } else {
            base += left + c->Length;
            c = c->Right;
        }
    }
    std::int64_t at = p;
    while (c != nullptr && at < end) {
        const std::int64_t off = at - base;
        const std::int64_t length = std::min<std::int64_t>(c->Length - off, end - at);
        f(c, off, length, at);
        at += length;
        base += c->Length;
        c = NextInOrder(c->Right, &TChunk::Left, pending);
    }
}

} // namespace

void TByteDocument::Overwrite(std::int64_t p, const std::uint8_t* bytes, std::int64_t n) {
    EachChunkPart(
        *Tree, p, n, [&](TChunk* c, std::int64_t off, std::int64_t length, std::int64_t at) {
            std::memcpy(c->Bytes + off, bytes + (at - p), static_cast<std::size_t>(length));
        });
}

void TByteDocument::Insert(std::int64_t p, const std::uint8_t* bytes, const std::uint8_t* marks,
                           std::int64_t n) {
    TChunkTree& t = *Tree;
    const std::int64_t size = t.Size();
    if (n <= 0 || p < 0 || p > size) {
        return;
    }
    if (size + n > MaxSize) {
        throw std::bad_alloc();
    }
    const bool marked = marks != nullptr && AnyNonZero(marks, n);
    // The chunk the bytes join: the one holding p - 1 (so that an insert at a chunk's end
    // appends to it), or the first.
    std::int64_t start = 0;
    TChunk* c = size > 0 ? t.Find(p > 0 ? p - 1 : 0, start) : nullptr;
    if (c != nullptr && c->Length + n <= t.ChunkSize) {
        const std::int64_t off = p - start;
        const std::int64_t needed = c->Length + n;
        if (needed > c->Capacity) {
            const std::int64_t capacity =
                std::min(t.ChunkSize, std::max(needed, 2 * std::int64_t{c->Capacity}));
            t.Ask(
                static_cast<std::size_t>((capacity - c->Capacity) * (c->Marks != nullptr ? 2 : 1)));
            t.Grow(c, capacity);
        }
        if (marked) {
            t.MakeMarks(c);
        }
        const auto tail = static_cast<std::size_t>(c->Length - off);
        std::memmove(c->Bytes + off + n, c->Bytes + off, tail);
        std::memcpy(c->Bytes + off, bytes, static_cast<std::size_t>(n));
        if (c->Marks != nullptr) {
            std::memmove(c->Marks + off + n, c->Marks + off, tail);
            if (marks != nullptr) {
                std::memcpy(c->Marks + off, marks, static_cast<std::size_t>(n));
            } else {
                std::memset(c->Marks + off, 0, static_cast<std::size_t>(n));
            }
        }
        c->Length += static_cast<std::int32_t>(n);
        TChunkTree::AddOnPath(t.Root, start, n);
        return;
    }
    // New chunks: the bytes, and the tail of c when p falls inside it.
    const std::int64_t off = c != nullptr ? p - start : 0;
    const std::int64_t tail = c != nullptr && off > 0 && off < c->Length ? c->Length - off : 0;
    t.Ask(static_cast<std::size_t>(n + tail));
    std::vector<TChunk*> made = t.NewChunks(n);
    std::vector<TChunk*> tailChunk;
    try {
        t.FillChunks(made, bytes, marks);
        if (tail > 0) {
            tailChunk = t.NewChunks(tail);
            t.FillChunks(tailChunk, c->Bytes + off, c->Marks != nullptr ? c->Marks + off : nullptr);
        }
    } catch (...) {
        for (TChunk* m : made) {
            t.FreeChunk(m);
        }
        for (TChunk* m : tailChunk) {
            t.FreeChunk(m);
        }
        throw;
    }
    made.insert(made.end(), tailChunk.begin(), tailChunk.end());
    // Cut before or after c; a tail copied out leaves c with its head only.
    const std::int64_t cut = c == nullptr ? 0 : (off == 0 ? start : start + c->Length);
    TChunk* l = nullptr;
    TChunk* r = nullptr;
    TChunkTree::Split(t.Root, cut, l, r);
    if (tail > 0) {
        c->Length = static_cast<std::int32_t>(off);
        TChunkTree::AddOnPath(l, start, -tail);
    }
    t.Root = TChunkTree::Merge(TChunkTree::Merge(l, t.Build(made)), r);
}

void TByteDocument::InsertRepeated(std::int64_t p, const std::uint8_t* pattern, std::int64_t length,
                                   std::int64_t count) {
    if (count <= 0 || length <= 0 || p < 0 || p > Size()) {
        return;
    }
    if (Size() + count > MaxSize) {
        throw std::bad_alloc();
    }
    // The run is put together in pieces of whole patterns and inserted piece by piece; a
    // failure takes out what was put in, so the document is left as it was.
    CheckAllocation(static_cast<std::size_t>(count)); // the run is asked for as a whole
    const std::int64_t piece = std::max(length, Tree->ChunkSize / length * length);
    std::vector<std::uint8_t> run;
    run.resize(static_cast<std::size_t>(std::min(piece, count)));
    for (std::size_t i = 0; i < run.size(); ++i) {
        run[i] = pattern[static_cast<std::int64_t>(i) % length];
    }
    std::int64_t done = 0;
    try {
        while (done < count) {
            const std::int64_t k =
                std::min<std::int64_t>(static_cast<std::int64_t>(run.size()), count - done);
            Insert(p + done, run.data(), nullptr, k);
            done += k;
        }
    } catch (...) {
        Remove(p, done);
        throw;
    }
}

void TByteDocument::Remove(std::int64_t p, std::int64_t n) {
    TChunkTree& t = *Tree;
    n = std::min(n, t.Size() - p);
    if (n <= 0 || p < 0) {
        return;
    }
    std::int64_t start = 0;
    TChunk* c = t.Find(p, start);
    std::int64_t off = p - start;
    if (off > 0 || n < c->Length) {
        // Inside the first chunk, which keeps a part.
        const std::int64_t cut = std::min<std::int64_t>(n, c->Length - off);
        const auto tail = static_cast<std::size_t>(c->Length - off - cut);
        std::memmove(c->Bytes + off, c->Bytes + off + cut, tail);
        if (c->Marks != nullptr) {
            std::memmove(c->Marks + off, c->Marks + off + cut, tail);
        }
        c->Length -= static_cast<std::int32_t>(cut);
        TChunkTree::AddOnPath(t.Root, start, -cut);
        n -= cut;
        if (n == 0) {
            return;
        }
    }
    // p is now where a chunk starts: whole chunks go, then the head of the next one.
    TChunk* l = nullptr;
    TChunk* r = nullptr;
    TChunkTree::Split(t.Root, p, l, r);
    const std::int64_t whole = TChunkTree::BoundaryAtMost(r, n);
    TChunk* gone = nullptr;
    TChunkTree::Split(r, whole, gone, r);
    t.FreeTree(gone);
    n -= whole;
    if (n > 0) {
        std::int64_t s = 0;
        TChunk* head = nullptr;
        for (TChunk* x = r; x != nullptr; x = x->Left) {
            head = x;
        }
        (void)s;
        const auto tail = static_cast<std::size_t>(head->Length - n);
        std::memmove(head->Bytes, head->Bytes + n, tail);
        if (head->Marks != nullptr) {
            std::memmove(head->Marks, head->Marks + n, tail);
        }
        head->Length -= static_cast<std::int32_t>(n);
        TChunkTree::AddOnPath(r, 0, -n);
    }
    t.Root = TChunkTree::Merge(l, r);
}

void TByteDocument::FillMarks(std::int64_t p, std::int64_t n, std::uint8_t code) {
    TChunkTree& t = *Tree;
    if (code != 0) {
        // Mark memory first, for every chunk without: then the change cannot fail half-way.
        std::vector<TChunk*> made;
        try {
            EachChunkPart(t, p, n, [&](TChunk* c, std::int64_t, std::int64_t, std::int64_t) {
                if (c->Marks == nullptr) {
                    t.MakeMarks(c);
                    made.push_back(c);
                }
            });
        } catch (...) {
            for (TChunk* c : made) {
                t.DropMarks(c);
            }
            throw;
        }
    }
    EachChunkPart(t, p, n, [&](TChunk* c, std::int64_t off, std::int64_t length, std::int64_t) {
        if (c->Marks == nullptr) {
            return;
        }
        if (code == 0 && off == 0 && length == c->Length) {
            t.DropMarks(c); // the whole chunk unmarked: its marks go
            return;
        }
        std::memset(c->Marks + off, code, static_cast<std::size_t>(length));
    });
}

void TByteDocument::WriteMarks(std::int64_t p, const std::uint8_t* codes, std::int64_t n) {
    TChunkTree& t = *Tree;
    std::vector<TChunk*> made;
    try {
        EachChunkPart(t, p, n, [&](TChunk* c, std::int64_t, std::int64_t length, std::int64_t at) {
            if (c->Marks == nullptr && AnyNonZero(codes + (at - p), length)) {
                t.MakeMarks(c);
                made.push_back(c);
            }
        });
    } catch (...) {
        for (TChunk* c : made) {
            t.DropMarks(c);
        }
        throw;
    }
    EachChunkPart(t, p, n, [&](TChunk* c, std::int64_t off, std::int64_t length, std::int64_t at) {
        if (c->Marks != nullptr) {
            std::memcpy(c->Marks + off, codes + (at - p), static_cast<std::size_t>(length));
        }
    });
}

std::uint8_t* TByteDocument::MarksForWriting(std::int64_t p, std::int64_t written) {
    std::int64_t start = 0;
    TChunk* c = Tree->Find(p, start);
    if (c == nullptr) {
        return nullptr;
    }
    const std::int64_t off = p - start;
    Tree->MakeMarks(c, off, off + std::clamp<std::int64_t>(written, 0, c->Length - off));
    return c->Marks + off;
}

std::int64_t TByteDocument::ClearAllMarks() {
    std::vector<TChunk*> chunks;
    Tree->InOrder(chunks);
    std::int64_t marked = 0;
    for (TChunk* c : chunks) {
        if (c->Marks != nullptr) {
            std::int64_t k = 0;
            for (std::int32_t i = 0; i < c->Length; ++i) {
                k += c->Marks[i] != 0;
            }
            marked += k;
            Tree->DropMarks(c);
        }
    }
    return marked;
}

void TByteDocument::ExchangeRuns(
    const std::function<void(const std::function<void(std::int64_t, std::int64_t)>&)>& positions,
    std::int64_t n, std::int64_t oldLength, std::int64_t newLength,
    const std::function<const std::uint8_t*(std::int64_t)>& bytesOf) {
    if (n <= 0) {
        return;
    }
    TChunkTree& t = *Tree;
    const std::int64_t newSize = t.Size() + n * (newLength - oldLength);
    if (newSize > MaxSize) {
        throw std::bad_alloc();
    }
    std::vector<TChunk*> chunks;
    t.InOrder(chunks);
    if (chunks.empty()) {
        // Runs that put bytes into an empty document need a chunk to go to.
        t.Ask(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 1)));
        TChunk* c = t.NewChunk(std::max<std::int64_t>(newSize, 1));
        c->Length = 0;
        chunks.push_back(c);
        t.Root = c;
        TChunkTree::Update(c);
    }
    std::vector<std::int64_t> starts(chunks.size() + 1, 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        starts[i + 1] = starts[i] + chunks[i]->Length;
    }
    // A run of nothing at the very end belongs to the last chunk.
    const auto chunkOf = [&](std::size_t from, std::int64_t q) {
        while (from + 1 < chunks.size() && starts[from + 1] <= q) {
            ++from;
        }
        return from;
    };
    // Every chunk is rewritten on its own: a run belongs to the chunk its first byte is in,
    // and the bytes of a run that reach into the following chunks are taken out of those.
    // First pass: the new length of each chunk, and the memory it needs.
    std::vector<std::int64_t> newLengths(chunks.size());
    std::vector<std::uint8_t> touched(chunks.size(), 0);
    std::vector<std::uint8_t> needsMarks(chunks.size(), 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        newLengths[i] = chunks[i]->Length;
    }
    const std::int64_t kept = std::min(oldLength, newLength);
    {
        std::size_t ci = 0;
        positions([&](std::int64_t, std::int64_t q) {
            ci = chunkOf(ci, q);
            touched[ci] = 1;
            newLengths[ci] += newLength;
            // The old bytes come out of every chunk they lie in.
            std::int64_t from = q;
            const std::int64_t end = q + oldLength;
            std::size_t cj = ci;
            while (from < end) {
                while (starts[cj + 1] <= from) {
                    ++cj;
                }
                const std::int64_t upto = std::min(end, starts[cj + 1]);
                newLengths[cj] -= upto - from;
                touched[cj] = 1;
                if (chunks[cj]->Marks != nullptr && from < q + kept &&
                    chunks[ci]->Marks == nullptr) {
                    needsMarks[ci] = 1; // kept codes come from a marked neighbour
                }
                from = upto;
            }
        });
    }
    std::int64_t wanted = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (newLengths[i] > chunks[i]->Capacity) {
            wanted += (newLengths[i] - chunks[i]->Capacity) * (chunks[i]->Marks != nullptr ? 2 : 1);
        }
        if (needsMarks[i] != 0) {
            wanted += std::max<std::int64_t>(newLengths[i], chunks[i]->Capacity);
        }
    }
    if (wanted > 0) {
        t.Ask(static_cast<std::size_t>(wanted));
    }
    // Growing a chunk keeps its contents, so a failure here leaves the document as it was.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (newLengths[i] > chunks[i]->Capacity) {
            t.Grow(chunks[i], newLengths[i]);
        }
        if (needsMarks[i] != 0) {
            t.MakeMarks(chunks[i]);
        }
    }
    // Second pass, from the front: every touched chunk is rebuilt from a copy of its old
    // contents. Old positions are emitted in order: those outside every run as they are, a
    // run's first position as its new bytes, the rest of a run not at all. The kept codes of a
    // run are read before any later chunk is rebuilt.
    std::vector<std::uint8_t> oldBytes;
    std::vector<std::uint8_t> oldMarks;
    std::vector<std::uint8_t> keptCodes(static_cast<std::size_t>(std::max<std::int64_t>(kept, 1)));
    std::vector<std::uint8_t> opened(chunks.size(), 0);
    std::size_t current = chunks.size();
    std::int64_t written = 0;
    const auto finish = [&]() {
        if (current < chunks.size()) {
            chunks[current]->Length = static_cast<std::int32_t>(written);
        }
    };
    const auto open = [&](std::size_t j) {
        if (j == current) {
            return;
        }
        finish();
        current = j;
        opened[j] = 1;
        const TChunk* c = chunks[j];
        oldBytes.assign(c->Bytes, c->Bytes + c->Length);
        if (c->Marks != nullptr) {
            oldMarks.assign(c->Marks, c->Marks + c->Length);
        } else {
            oldMarks.clear();
        }
        written = 0;
    };
    // Appends len bytes to the open chunk, with their codes (nullptr: unmarked).
    const auto append = [&](const std::uint8_t* bytes, const std::uint8_t* codes,
                            std::int64_t len) {
        TChunk* c = chunks[current];
        std::memcpy(c->Bytes + written, bytes, static_cast<std::size_t>(len));
        if (c->Marks != nullptr) {
            if (codes != nullptr) {
                std::memcpy(c->Marks + written, codes, static_cast<std::size_t>(len));
            } else {
                std::memset(c->Marks + written, 0, static_cast<std::size_t>(len));
            }
        }
        written += len;
    };
    std::size_t scan = 0; // first chunk that may still hold old positions to emit
    const auto emitOld = [&](std::int64_t from, std::int64_t to) {
        while (scan < chunks.size() && starts[scan + 1] <= from) {
            ++scan;
        }
        for (std::size_t j = scan; j < chunks.size() && starts[j] < to; ++j) {
            if (touched[j] == 0) {
                continue; // a chunk no run reaches stays as it is
            }
            open(j);
            const std::int64_t a = std::max(from, starts[j]) - starts[j];
            const std::int64_t b = std::min(to, starts[j + 1]) - starts[j];
            if (b > a) {
                append(oldBytes.data() + a, oldMarks.empty() ? nullptr : oldMarks.data() + a,
                       b - a);
            }
        }
    };
    std::int64_t cursor = 0;
    std::size_t ci = 0;
    positions([&](std::int64_t i, std::int64_t q) {
        emitOld(cursor, q);
        ci = chunkOf(ci, q);
        open(ci);
        bool anyKept = false;
        std::size_t cj = ci;
        for (std::int64_t k = 0; k < kept; ++k) {
            while (starts[cj + 1] <= q + k) {
                ++cj;
            }
            std::uint8_t code = 0;
            if (cj == ci) {
                code =
                    oldMarks.empty() ? 0 : oldMarks[static_cast<std::size_t>(q + k - starts[ci])];
            } else if (chunks[cj]->Marks != nullptr) {
                code = chunks[cj]->Marks[q + k - starts[cj]];
            }
            keptCodes[static_cast<std::size_t>(k)] = code;
            anyKept = anyKept || code != 0;
        }
        if (newLength > 0) {
            TChunk* c = chunks[current];
            std::memcpy(c->Bytes + written, bytesOf(i), static_cast<std::size_t>(newLength));
            if (c->Marks != nullptr) {
                std::memcpy(c->Marks + written, keptCodes.data(), static_cast<std::size_t>(kept));
                std::memset(c->Marks + written + kept, 0,
                            static_cast<std::size_t>(newLength - kept));
            }
            written += newLength;
        }
        (void)anyKept;
        cursor = q + oldLength;
    });
    emitOld(cursor, starts.back());
    finish();
    for (std::size_t j = 0; j < chunks.size(); ++j) {
        if (touched[j] != 0 && opened[j] == 0) {
            chunks[j]->Length = 0; // wholly inside a run
        }
    }
    // Chunks a run emptied go, and the tree is built again over the new lengths.
    std::vector<TChunk*> kept2;
    kept2.reserve(chunks.size());
    for (TChunk* c : chunks) {
        if (c->Length > 0) {
            kept2.push_back(c);
        } else {
            t.FreeChunk(c);
        }
    }
    t.Root = t.Build(kept2);
}

TContents TByteDocument::NewContents() const {
    return TContents(std::make_unique<TChunkTree>(Tree->ChunkSize, &AllocationHook));
}

void TByteDocument::Adopt(TContents&& contents, bool keepMarks) {
    contents.ReleasePending();
    std::unique_ptr<TChunkTree> fresh = std::move(contents.Tree);
    contents.Tree = std::make_unique<TChunkTree>(Tree->ChunkSize, &AllocationHook);
    if (keepMarks) {
        // The old codes of the positions both documents have, only where some are set.
        TByteDocument into;
        std::swap(into.Tree, fresh);
        try {
            const std::int64_t common = std::min(Size(), into.Size());
            Forward(0, common, [&](const TSpan& s) {
                if (s.Marks != nullptr && AnyNonZero(s.Marks, s.Length)) {
                    into.WriteMarks(s.Position, s.Marks, s.Length);
                }
                return true;
            });
        } catch (...) {
            std::swap(into.Tree, fresh);
            contents.Tree = std::move(fresh);
            throw;
        }
        std::swap(into.Tree, fresh);
    }
    fresh->Hook = &AllocationHook;
    Tree = std::move(fresh);
}

void TByteDocument::Clear() {
    const std::int64_t chunkSize = Tree->ChunkSize;
    Tree = std::make_unique<TChunkTree>(chunkSize, &AllocationHook);
}
