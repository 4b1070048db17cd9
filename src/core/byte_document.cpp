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

// memcpy, without a call for the few bytes an exchanged run usually has.
inline void CopySmall(std::uint8_t* to, const std::uint8_t* from, std::int64_t n) {
    if (n <= 16) {
        for (std::int64_t i = 0; i < n; ++i) {
            to[i] = from[i];
        }
    } else {
        std::memcpy(to, from, static_cast<std::size_t>(n));
    }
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
    // A slab of the given bytes, no chunk in it yet; populate faults its pages in at once, for
    // a caller that writes them all. Throws std::bad_alloc.
    static TSlab* NewSlab(std::size_t bytes, bool populate) {
        void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
        if (base == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto* slab = new (std::nothrow) TSlab{static_cast<std::uint8_t*>(base), bytes, 0};
        if (slab == nullptr) {
            ::munmap(base, bytes);
            throw std::bad_alloc();
        }
        return slab;
    }
    // count chunks of capacity chunkSize each in one slab. Throws std::bad_alloc.
    std::vector<TChunk*> NewSlabChunks(std::int64_t count, std::int64_t chunkSize) {
        const auto bytes = static_cast<std::size_t>(count * chunkSize);
        TSlab* slab = NewSlab(bytes, false);
        std::vector<TChunk*> made;
        try {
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
                ::munmap(slab->Base, slab->Bytes);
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

// The chunk holding p (0 <= p < the tree's size) and, in start, the position of its first byte;
// the ancestors that come after it in order are kept in pending, for NextInOrder to walk on.
TChunk* DescendTo(TChunk* root, std::int64_t p, std::vector<TChunk*>& pending,
                  std::int64_t& start) {
    TChunk* c = root;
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
    start = base;
    return c;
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
    std::int64_t base = 0;
    TChunk* c = DescendTo(t.Root, p, pending, base);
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

// --- TRunExchange ---
//
// A run belongs to the chunk its first byte is in (a run of nothing at the very end to the last
// chunk); the bytes of a run that reach into the following chunks come out of those. Every chunk a
// run reaches is rewritten in place once the runs that start in it are known, from the front, so
// that the kept codes a run reads from the chunks after its own are still as they were. A chunk
// that outgrows its room keeps what fits and spills the rest into a new chunk after it; the new
// chunks of one exchange share one slab, so that growth costs only the bytes gained.

struct TRunExchange::TWork {
    // One run of the chunk being gathered: where it starts in the chunk, and its new bytes.
    struct TLocal {
        std::int64_t Offset;
        const std::uint8_t* Bytes;
    };

    TChunkTree& T;
    std::int64_t OldLength;
    std::int64_t NewLength;
    std::int64_t Kept;
    std::vector<TChunk*> Chunks;
    std::vector<std::int64_t> Starts;     // of every chunk, and the old size at the end
    std::vector<std::int64_t> NewLengths; // of every chunk
    std::vector<std::int64_t> HeadCuts;   // bytes a run of an earlier chunk takes from the front
    std::vector<std::uint8_t> Touched;
    std::vector<std::uint8_t> NeedsMarks; // kept codes come from a marked neighbour
    std::vector<TChunk*> Spills;          // the chunk after each that outgrows its room
    TSlab* SpillSlab = nullptr;
    std::size_t Counted = 0;      // the chunk of the last run counted
    std::int64_t CountedRuns = 0; // runs counted in it
    std::int64_t MostRuns = 0;    // runs in one chunk at most
    std::size_t Gathering;        // the chunk whose runs are gathered (none: the chunk count)
    std::size_t Done = 0;         // chunks before this are rewritten or untouched
    std::vector<TLocal> Runs;
    std::vector<std::uint8_t> KeptCodes; // Kept codes per gathered run
    std::vector<TChunk*> Survivors;      // the chunks left with bytes, for the new tree
    // The chunks are taken in order from the one the first run is in, only as far as the runs
    // reach; the tree before and after them stays as it is.
    std::vector<TChunk*> Pending; // ancestors of the chunks still to be taken
    TChunk* NextChunk = nullptr;
    bool Begun = false;
    std::size_t LastTouched = 0;
    TChunk* Before = nullptr; // the tree before and after the chunks exchanged, once cut
    TChunk* After = nullptr;

    TWork(TChunkTree& t, std::int64_t oldLength, std::int64_t newLength)
        : T(t), OldLength(oldLength), NewLength(newLength),
          Kept(std::min(oldLength, newLength)) {}

    // Starts at the chunk that holds q (the last one for a q at the end).
    void Begin(std::int64_t q) {
        Begun = true;
        const std::int64_t size = T.Size();
        std::int64_t base = 0;
        // An empty document's one chunk (of no bytes) otherwise.
        NextChunk = size > 0 ? DescendTo(T.Root, std::min(q, size - 1), Pending, base) : T.Root;
        Starts.assign(1, base);
        Take();
    }
    // Takes the next chunk in order.
    void Take() {
        TChunk* c = NextChunk;
        Chunks.push_back(c);
        Starts.push_back(Starts.back() + c->Length);
        NewLengths.push_back(c->Length);
        HeadCuts.push_back(0);
        Touched.push_back(0);
        NeedsMarks.push_back(0);
        NextChunk = NextInOrder(c->Right, &TChunk::Left, Pending);
    }
    // Takes chunks until the one holding p, or the last.
    void TakeUpTo(std::int64_t p) {
        while (NextChunk != nullptr && Starts.back() <= p) {
            Take();
        }
    }

    // The chunk that run q belongs to, searching on from chunk from.
    std::size_t ChunkOf(std::size_t from, std::int64_t q) const {
        while (from + 1 < Chunks.size() && Starts[from + 1] <= q) {
            ++from;
        }
        return from;
    }

    void Count(std::int64_t q) {
        if (!Begun) {
            Begin(q);
        }
        TakeUpTo(q + std::max<std::int64_t>(OldLength, 1) - 1);
        const std::size_t ci = ChunkOf(Counted, q);
        CountedRuns = ci == Counted ? CountedRuns + 1 : 1;
        MostRuns = std::max(MostRuns, CountedRuns);
        Counted = ci;
        Touched[ci] = 1;
        LastTouched = std::max(LastTouched, ci);
        if (q + OldLength <= Starts[ci + 1]) { // the usual run, inside its chunk
            NewLengths[ci] += NewLength - OldLength;
            return;
        }
        NewLengths[ci] += NewLength;
        // The old bytes come out of every chunk they lie in.
        std::int64_t from = q;
        const std::int64_t end = q + OldLength;
        std::size_t cj = ci;
        while (from < end) {
            while (Starts[cj + 1] <= from) {
                ++cj;
            }
            const std::int64_t upto = std::min(end, Starts[cj + 1]);
            NewLengths[cj] -= upto - from;
            Touched[cj] = 1;
            LastTouched = std::max(LastTouched, cj);
            if (cj != ci) {
                HeadCuts[cj] = upto - Starts[cj];
            }
            if (Chunks[cj]->Marks != nullptr && from < q + Kept && Chunks[ci]->Marks == nullptr) {
                NeedsMarks[ci] = 1;
            }
            from = upto;
        }
    }

    // The kept codes of run q of chunk ci, read before any chunk from ci on is rewritten.
    void ReadKept(std::size_t ci, std::int64_t q, std::uint8_t* out) const {
        if (q + Kept <= Starts[ci + 1]) { // the usual run, inside its chunk
            CopySmall(out, Chunks[ci]->Marks + (q - Starts[ci]), Kept);
            return;
        }
        std::size_t cj = ci;
        for (std::int64_t k = 0; k < Kept; ++k) {
            while (Starts[cj + 1] <= q + k) {
                ++cj;
            }
            const TChunk* c = Chunks[cj];
            out[k] = c->Marks != nullptr ? c->Marks[q + k - Starts[cj]] : 0;
        }
    }

    void Put(std::int64_t q, const std::uint8_t* bytes) {
        const std::size_t ci = ChunkOf(Gathering < Chunks.size() ? Gathering : Done, q);
        if (ci != Gathering) {
            Flush(ci);
            Gathering = ci;
        }
        Runs.push_back({q - Starts[ci], bytes});
        if (Kept > 0 && Chunks[ci]->Marks != nullptr) {
            const std::size_t at = KeptCodes.size();
            KeptCodes.resize(at + static_cast<std::size_t>(Kept));
            ReadKept(ci, q, KeptCodes.data() + at);
        }
    }

    // Rewrites the gathered chunk and every touched chunk before upTo.
    void Flush(std::size_t upTo) {
        for (; Done < upTo; ++Done) {
            if (Touched[Done] != 0) {
                Rewrite(Done);
            }
        }
        Runs.clear();
        KeptCodes.clear();
    }

    // Where the new contents of a chunk go: its own room up to its capacity, then its spill.
    struct TOut {
        TChunk* Chunk;
        TChunk* Spill;
        std::int64_t Limit;
    };

    // Moves n old bytes (and codes) of the chunk from offset from to new offset to. What lands
    // in the spill is copied first: in the chunk's room it may be overwritten by the rest.
    static void MoveOld(const TOut& o, std::int64_t from, std::int64_t to, std::int64_t n) {
        TChunk* c = o.Chunk;
        if (to + n <= o.Limit) { // the usual piece, inside the chunk's room
            if (from != to && n > 0) {
                std::memmove(c->Bytes + to, c->Bytes + from, static_cast<std::size_t>(n));
                if (c->Marks != nullptr) {
                    std::memmove(c->Marks + to, c->Marks + from, static_cast<std::size_t>(n));
                }
            }
            return;
        }
        const std::int64_t inside = std::clamp<std::int64_t>(o.Limit - to, 0, n);
        if (inside < n) {
            const std::int64_t at = to + inside - o.Limit;
            const auto m = static_cast<std::size_t>(n - inside);
            std::memcpy(o.Spill->Bytes + at, c->Bytes + from + inside, m);
            if (c->Marks != nullptr) {
                std::memcpy(o.Spill->Marks + at, c->Marks + from + inside, m);
            }
        }
        if (inside > 0 && from != to) {
            std::memmove(c->Bytes + to, c->Bytes + from, static_cast<std::size_t>(inside));
            if (c->Marks != nullptr) {
                std::memmove(c->Marks + to, c->Marks + from, static_cast<std::size_t>(inside));
            }
        }
    }

    // Writes the new bytes of gathered run i, and their codes where there are marks, at to.
    void Emit(const TOut& o, std::size_t i, std::int64_t to) const {
        const std::int64_t inside = std::clamp<std::int64_t>(o.Limit - to, 0, NewLength);
        const std::uint8_t* kept =
            KeptCodes.empty() ? nullptr : KeptCodes.data() + i * static_cast<std::size_t>(Kept);
        const auto part = [&](std::uint8_t* bytes, std::uint8_t* marks, std::int64_t from,
                              std::int64_t n) {
            if (n <= 0) {
                return;
            }
            CopySmall(bytes, Runs[i].Bytes + from, n);
            if (marks != nullptr) {
                const std::int64_t k =
                    kept != nullptr ? std::clamp<std::int64_t>(Kept - from, 0, n) : 0;
                if (k > 0) {
                    CopySmall(marks, kept + from, k);
                }
                for (std::int64_t z = k; z < n; ++z) {
                    marks[z] = 0;
                }
            }
        };
        TChunk* c = o.Chunk;
        part(c->Bytes + to, c->Marks != nullptr ? c->Marks + to : nullptr, 0, inside);
        if (inside < NewLength) {
            TChunk* s = o.Spill;
            const std::int64_t at = to + inside - o.Limit;
            part(s->Bytes + at, s->Marks != nullptr ? s->Marks + at : nullptr, inside,
                 NewLength - inside);
        }
    }

    // Chunk j becomes: its old bytes after the head cut, with each gathered run (if j is the
    // gathering chunk) exchanged. Old piece i (0..runs) lies after run i - 1 (from the head cut
    // for 0) and moves by its shift, the head cut taken away and the growth of the i runs
    // before it added; run i goes where its old bytes began, shifted as the piece before it.
    // The shift only grows, or only falls, from piece to piece. The pieces that move toward
    // the front (or stay) go first, front first; then the others, back first: there a run's
    // new place still holds the start of the piece after it until that piece has moved.
    void Rewrite(std::size_t j) {
        TChunk* c = Chunks[j];
        const TOut out{c, Spills.empty() ? nullptr : Spills[j], c->Capacity};
        const std::size_t runs = j == Gathering ? Runs.size() : 0;
        const std::int64_t length = c->Length;
        const std::int64_t delta = NewLength - OldLength;
        const auto pieceEnd = [&](std::size_t i) { return i == runs ? length : Runs[i].Offset; };
        const auto afterRun = [&](std::size_t r) {
            return std::min(length, Runs[r].Offset + OldLength);
        };
        std::size_t i = 0;
        std::int64_t from = HeadCuts[j];
        std::int64_t shift = -HeadCuts[j];
        for (;; ++i) {
            const std::int64_t to = pieceEnd(i);
            MoveOld(out, from, from + shift, to - from);
            if (i == runs || shift + delta > 0) {
                break;
            }
            Emit(out, i, to + shift);
            from = afterRun(i);
            shift += delta;
        }
        if (i < runs) { // pieces i + 1 .. runs, and runs i .. runs - 1, toward the back
            shift = -HeadCuts[j] + static_cast<std::int64_t>(runs) * delta;
            for (std::size_t k = runs; k > i; --k) {
                const std::int64_t start = afterRun(k - 1);
                MoveOld(out, start, start + shift, pieceEnd(k) - start);
                shift -= delta;
                Emit(out, k - 1, Runs[k - 1].Offset + shift);
            }
        }
        c->Length = static_cast<std::int32_t>(std::min(NewLengths[j], out.Limit));
        if (out.Spill != nullptr) {
            out.Spill->Length = static_cast<std::int32_t>(NewLengths[j] - out.Limit);
        }
    }
};

TRunExchange::TRunExchange(TByteDocument& d, std::int64_t n, std::int64_t oldLength,
                           std::int64_t newLength)
    : W(std::make_unique<TWork>(*d.Tree, oldLength, newLength)) {
    TChunkTree& t = *d.Tree;
    const std::int64_t newSize = t.Size() + n * (newLength - oldLength);
    if (newSize > TByteDocument::MaxSize) {
        throw std::bad_alloc();
    }
    if (t.Root == nullptr) {
        // Runs that put bytes into an empty document need a chunk to go to.
        t.Ask(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 1)));
        TChunk* c = t.NewChunk(std::max<std::int64_t>(newSize, 1));
        c->Length = 0;
        t.Root = c;
        TChunkTree::Update(c);
    }
}

TRunExchange::~TRunExchange() = default;

void TRunExchange::Count(std::int64_t q) {
    W->Count(q);
}

void TRunExchange::Prepare() {
    TWork& w = *W;
    TChunkTree& t = w.T;
    if (!w.Begun) {
        return; // no run at all
    }
    // Chunks taken beyond the last one a run reaches stay with the tree after.
    const std::size_t count = w.LastTouched + 1;
    w.Chunks.resize(count);
    w.Starts.resize(count + 1);
    w.Gathering = count;
    // A chunk of its own memory grows in place up to the chunk size; others spill.
    const auto grows = [&](std::size_t i) {
        const TChunk* c = w.Chunks[i];
        return w.NewLengths[i] > c->Capacity && c->Slab == nullptr &&
               w.NewLengths[i] <= std::max<std::int64_t>(t.ChunkSize, c->Capacity);
    };
    const auto grownCapacity = [&](std::size_t i) {
        return std::min(std::max<std::int64_t>(t.ChunkSize, w.Chunks[i]->Capacity),
                        (w.NewLengths[i] + 63) / 64 * 64);
    };
    std::int64_t wanted = 0;
    std::int64_t spillBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TChunk* c = w.Chunks[i];
        const bool marked = c->Marks != nullptr || w.NeedsMarks[i] != 0;
        if (w.NeedsMarks[i] != 0) {
            wanted += c->Capacity;
        }
        if (grows(i)) {
            wanted += (grownCapacity(i) - c->Capacity) * (marked ? 2 : 1);
        } else if (w.NewLengths[i] > c->Capacity) {
            const std::int64_t spill = (w.NewLengths[i] - c->Capacity + 63) / 64 * 64;
            spillBytes += spill;
            wanted += spill * (marked ? 2 : 1);
        }
    }
    if (wanted > 0) {
        t.Ask(static_cast<std::size_t>(wanted));
    }
    // Everything is had before anything changes; a failure gives back what was had. Growing
    // a chunk keeps its contents.
    std::vector<TChunk*> marked;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (w.NeedsMarks[i] != 0 && w.Chunks[i]->Marks == nullptr) {
                t.MakeMarks(w.Chunks[i]);
                marked.push_back(w.Chunks[i]);
            }
            if (grows(i)) {
                t.Grow(w.Chunks[i], grownCapacity(i));
            }
        }
        if (spillBytes > 0) {
            w.Spills.assign(count, nullptr);
            w.SpillSlab = TChunkTree::NewSlab(static_cast<std::size_t>(spillBytes), true);
            std::int64_t at = 0;
            for (std::size_t i = 0; i < count; ++i) {
                TChunk* c = w.Chunks[i];
                if (w.NewLengths[i] <= c->Capacity) {
                    continue;
                }
                const std::int64_t capacity = (w.NewLengths[i] - c->Capacity + 63) / 64 * 64;
                auto* s = new TChunk;
                s->Slab = w.SpillSlab;
                ++w.SpillSlab->Users;
                s->Bytes = w.SpillSlab->Base + at;
                s->Capacity = static_cast<std::int32_t>(capacity);
                w.Spills[i] = s;
                at += capacity;
                if (c->Marks != nullptr) {
                    t.MakeMarks(s);
                }
            }
        }
        // Nothing from here to the new tree asks for memory.
        w.Runs.reserve(static_cast<std::size_t>(w.MostRuns));
        w.KeptCodes.reserve(static_cast<std::size_t>(w.MostRuns * w.Kept));
        w.Survivors.reserve(2 * count);
        // The chunks exchanged are cut out of the tree while their lengths are still those
        // the tree counts.
        // (An empty document's one chunk of no bytes is all there is.)
        if (t.Size() > 0) {
            TChunk* rest = nullptr;
            TChunk* middle = nullptr;
            TChunkTree::Split(t.Root, w.Starts.front(), w.Before, rest);
            TChunkTree::Split(rest, w.Starts.back() - w.Starts.front(), middle, w.After);
        }
        t.Root = nullptr;
    } catch (...) {
        if (w.SpillSlab != nullptr && w.SpillSlab->Users == 0) {
            ::munmap(w.SpillSlab->Base, w.SpillSlab->Bytes);
            delete w.SpillSlab;
        }
        for (TChunk* s : w.Spills) {
            if (s != nullptr) {
                t.FreeChunk(s); // the last one unmaps the slab
            }
        }
        w.SpillSlab = nullptr;
        w.Spills.clear();
        for (TChunk* c : marked) {
            t.DropMarks(c);
        }
        throw;
    }
}

void TRunExchange::Put(std::int64_t q, const std::uint8_t* bytes) {
    W->Put(q, bytes);
}

void TRunExchange::Finish() {
    TWork& w = *W;
    if (!w.Begun) {
        return;
    }
    w.Flush(w.Chunks.size());
    // Chunks a run emptied go, spills join, and the tree is built again over the new lengths.
    for (std::size_t i = 0; i < w.Chunks.size(); ++i) {
        TChunk* c = w.Chunks[i];
        if (c->Length > 0) {
            w.Survivors.push_back(c);
        } else {
            w.T.FreeChunk(c);
        }
        if (!w.Spills.empty() && w.Spills[i] != nullptr) {
            w.Survivors.push_back(w.Spills[i]);
        }
    }
    w.T.Root =
        TChunkTree::Merge(TChunkTree::Merge(w.Before, w.T.Build(w.Survivors)), w.After);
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
