#include "core/byte_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(ByteDocumentCapacity, RoundsUpToWholeSteps) {
    struct Case {
        std::int64_t n;
        std::int64_t capacity;
    };
    const Case cases[] = {
        {0, 0},
        {1, 65536},
        {65535, 65536},
        {65536, 65536},
        {65537, 131072},
        {TByteDocument::MaxSize - 1, TByteDocument::MaxSize},
        {TByteDocument::MaxSize, TByteDocument::MaxSize},
        // Near 2 GiB the rounding must not wrap in 32 bits.
        {2147483647, 2147483648},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TByteDocument::CapacityFor(c.n), c.capacity) << "n = " << c.n;
    }
    EXPECT_EQ(TByteDocument::MaxSize, 2147418112);
}

TEST(ByteDocumentCapacity, GrowsShrinksAndReleasesKeepingContents) {
    TByteDocument d;
    d.FitDataCapacity(65536);
    ASSERT_NE(d.Data, nullptr);
    EXPECT_EQ(d.DataCapacity, 65536);
    std::memset(d.Data, 0xAB, 65536);

    d.FitDataCapacity(70000); // crossing the step reallocates, contents survive
    EXPECT_EQ(d.DataCapacity, 131072);
    EXPECT_EQ(d.Data[0], 0xAB);
    EXPECT_EQ(d.Data[65535], 0xAB);

    d.FitDataCapacity(65536);
    EXPECT_EQ(d.DataCapacity, 65536);
    EXPECT_EQ(d.Data[65535], 0xAB);

    const std::uint8_t* same = d.Data;
    d.FitDataCapacity(100); // same step: nothing happens
    EXPECT_EQ(d.Data, same);

    d.FitDataCapacity(0);
    EXPECT_EQ(d.Data, nullptr);
    EXPECT_EQ(d.DataCapacity, 0);
    EXPECT_EQ(d.MarkCapacity, 0); // the two blocks are separate
}

TEST(ByteDocumentCapacity, FailedFitLeavesBlockAndCapacityUnchanged) {
    TByteDocument d;
    d.FitMarkCapacity(10);
    d.Marks[0] = 3;
    std::uint8_t* block = d.Marks;

    d.AllocationHook = [](std::size_t) { return false; };
    EXPECT_THROW(d.FitMarkCapacity(65537), std::bad_alloc);
    EXPECT_EQ(d.Marks, block);
    EXPECT_EQ(d.MarkCapacity, 65536);
    EXPECT_EQ(d.Marks[0], 3);

    // Shrinking and releasing need no new memory and still work.
    EXPECT_NO_THROW(d.FitMarkCapacity(0));
    EXPECT_EQ(d.Marks, nullptr);
}

TEST(ByteDocumentCapacity, GrowthBeyondTheLargestDocumentFailsLikeMemory) {
    TByteDocument d;
    d.FitDataCapacity(1);
    std::uint8_t* block = d.Data;
    int asked = 0;
    d.AllocationHook = [&](std::size_t) {
        ++asked;
        return true;
    };
    EXPECT_THROW(d.FitDataCapacity(std::int64_t{TByteDocument::MaxSize} + 1), std::bad_alloc);
    EXPECT_THROW(d.FitDataCapacity(std::int64_t{1} << 40), std::bad_alloc);
    EXPECT_EQ(asked, 0); // refused before any allocation is tried
    EXPECT_EQ(d.Data, block);
    EXPECT_EQ(d.DataCapacity, 65536);
}

// Renewing is for a document replaced whole: the capacities follow the same rule as the fits,
// and the marks always come back 0 whatever the block held before.
TEST(ByteDocumentRenew, CapacitiesFollowTheRuleAndMarksComeBackZero) {
    struct Case {
        std::int64_t from, to;
    };
    const Case cases[] = {
        {0, 1},          {10, 10},      {10, 65536},     {10, 65537},       {70000, 10},
        {70000, 131072}, {3 << 20, 100}, {100, 3 << 20}, {3 << 20, 3 << 20}, {3 << 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to));
        TByteDocument d;
        d.FitDataCapacity(c.from);
        d.FitMarkCapacity(c.from);
        if (c.from > 0) {
            std::memset(d.Marks, mcYellow, static_cast<std::size_t>(d.MarkCapacity));
        }
        const std::uint8_t* oldData = d.Data;

        d.RenewData(c.to);
        d.RenewMarks(c.to);
        EXPECT_EQ(d.DataCapacity, TByteDocument::CapacityFor(c.to));
        EXPECT_EQ(d.MarkCapacity, TByteDocument::CapacityFor(c.to));
        EXPECT_EQ(d.Data == nullptr, c.to == 0);
        EXPECT_EQ(d.Marks == nullptr, c.to == 0);
        if (TByteDocument::CapacityFor(c.from) == TByteDocument::CapacityFor(c.to)) {
            EXPECT_EQ(d.Data, oldData); // a block of the right size is kept as it is
        }
        for (std::int64_t i = 0; i < c.to; ++i) {
            ASSERT_EQ(d.Marks[i], mcNone) << "at " << i;
        }
    }
}

// Without fresh memory a renewal fits the old block instead: shrinking, keeping the capacity and
// releasing still work (the marks overwritten with 0); growing fails like the fit and changes
// nothing.
TEST(ByteDocumentRenew, WithoutFreshMemoryTheOldBlockIsFittedOrNothingChanges) {
    struct Case {
        std::int64_t n;
        bool fails;
    };
    const Case cases[] = {
        {1, false},       {70000, false}, {0, false},
        {1 << 20, true},  {std::int64_t{TByteDocument::MaxSize} + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        TByteDocument d;
        d.FitDataCapacity(70000);
        d.FitMarkCapacity(70000);
        d.Data[0] = d.Data[69999] = 0x5A;
        d.Marks[0] = d.Marks[69999] = mcBlue;
        const std::uint8_t* data = d.Data;
        const std::uint8_t* marks = d.Marks;
        d.AllocationHook = [](std::size_t) { return false; };
        if (c.fails) {
            EXPECT_THROW(d.RenewData(c.n), std::bad_alloc);
            EXPECT_THROW(d.RenewMarks(c.n), std::bad_alloc);
            EXPECT_EQ(d.Data, data);
            EXPECT_EQ(d.Marks, marks);
            EXPECT_EQ(d.DataCapacity, 131072);
            EXPECT_EQ(d.MarkCapacity, 131072);
            EXPECT_EQ(d.Data[69999], 0x5A);
            EXPECT_EQ(d.Marks[69999], mcBlue);
            continue;
        }
        EXPECT_NO_THROW(d.RenewData(c.n));
        EXPECT_NO_THROW(d.RenewMarks(c.n));
        EXPECT_EQ(d.DataCapacity, TByteDocument::CapacityFor(c.n));
        EXPECT_EQ(d.MarkCapacity, TByteDocument::CapacityFor(c.n));
        if (c.n > 0) {
            EXPECT_EQ(d.Data[0], 0x5A); // the fitted block, contents and all
            for (std::int64_t i = 0; i < c.n; ++i) {
                ASSERT_EQ(d.Marks[i], mcNone) << "at " << i;
            }
        }
    }
}

// Pages of the block that are in memory; the block starts on the page that holds it.
std::size_t ResidentPages(const std::uint8_t* block, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(block) / page * page;
    const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + bytes - from;
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(from), length, resident.data()) != 0) {
        ADD_FAILURE() << "mincore failed";
        return 0;
    }
    std::size_t count = 0;
    for (const unsigned char r : resident) {
        count += r & 1;
    }
    return count;
}

// A document without marks costs no memory for them: cleared marks are pages the system has not
// handed out yet, and setting one mark costs the one page that holds it.
TEST(ByteDocumentRenew, ClearedMarksTouchNoPage) {
    constexpr std::int64_t Size = std::int64_t{64} << 20;
    TByteDocument d;
    d.FitMarkCapacity(Size);
    std::memset(d.Marks, mcRed, static_cast<std::size_t>(Size)); // every page in memory

    d.RenewMarks(Size);
    // The allocator's own header may share the first page.
    EXPECT_LE(ResidentPages(d.Marks, Size), 1u);
    d.Marks[Size / 2] = mcGreen;
    EXPECT_LE(ResidentPages(d.Marks, Size), 2u);
    EXPECT_EQ(d.Marks[Size / 2 - 1], mcNone); // read after the count: reading maps a page too
}

TEST(MarkColors, TableAndLowSevenBits) {
    struct Case {
        std::uint8_t code;
        TRgb cell;
        TRgb companion;
    };
    const Case cases[] = {
        {0, {255, 255, 255}, {128, 128, 128}},
        {1, {255, 0, 0}, {128, 0, 0}},
        {2, {0, 255, 0}, {0, 128, 0}},
        {3, {0, 0, 255}, {0, 0, 128}},
        {4, {0, 255, 255}, {0, 128, 128}},
        {5, {255, 0, 255}, {128, 0, 128}},
        {6, {255, 255, 0}, {128, 128, 0}},
        {7, {255, 255, 255}, {128, 128, 128}},
        {0x81, {255, 0, 0}, {128, 0, 0}}, // the top bit is ignored
        {0x7F, {255, 255, 255}, {128, 128, 128}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkColor(c.code), c.cell) << int(c.code);
        EXPECT_EQ(MarkCursorColor(c.code), c.companion) << int(c.code);
    }
}

} // namespace
