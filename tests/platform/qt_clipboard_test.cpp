// The clipboard through Qt (the offscreen platform keeps it in the process): MIME types become
// numbered formats without the transfer's own targets, numbers stay for the run, and what was
// read is kept only until the clipboard changes.

#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Offer(const std::vector<std::pair<const char*, QByteArray>>& formats) {
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats) {
        data->setData(QString::fromLatin1(type), bytes);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

Bytes Read(TClipboard& clip, std::uint32_t format) {
    const std::uint64_t size = clip.DataSize(format).value_or(0);
    Bytes bytes(size);
    EXPECT_TRUE(clip.ReadData(format, bytes.data(), size));
    return bytes;
}

TEST(QtClipboard, TypesBecomeNumberedFormatsWithoutTheTransfersOwnTargets) {
    TQtClipboard clip;
    Offer({{"TARGETS", "xx"}, {"TIMESTAMP", "1"}});
    EXPECT_FALSE(clip.HasFormat()) << "only targets of the transfer itself: nothing to load";

    Offer({{"TARGETS", "xx"},
           {"application/x-one", QByteArray("\0\1", 2)},
           {"MULTIPLE", "m"},
           {"text/x-two", "two"}});
    EXPECT_TRUE(clip.HasFormat());
    clip.Open();
    ASSERT_EQ(clip.FormatCount(), 2);
    const std::uint32_t one = clip.FormatAt(0);
    const std::uint32_t two = clip.FormatAt(1);
    EXPECT_EQ(clip.FormatName(one), "application/x-one");
    EXPECT_EQ(clip.FormatName(two), "text/x-two");
    EXPECT_GE(one, 0xC000u);
    EXPECT_NE(one, two);
    EXPECT_EQ(clip.FormatAt(2), 0u);
    EXPECT_EQ(clip.FormatAt(-1), 0u);
    EXPECT_EQ(Read(clip, one), (Bytes{0, 1}));
    EXPECT_EQ(clip.DataSize(12345), std::nullopt) << "not a listed format";
    std::uint8_t target[4] = {9, 9, 9, 9};
    EXPECT_FALSE(clip.ReadData(two, target, 4)) << "more than the format holds";
    EXPECT_EQ(target[0], 9);
    clip.Close();
    clip.Release();

    // A type keeps its number for the run, whatever else the clipboard offers meanwhile.
    Offer({{"text/x-three", "3"}, {"text/x-two", "2"}});
    clip.Open();
    ASSERT_EQ(clip.FormatCount(), 2);
    EXPECT_EQ(clip.FormatAt(1), two);
    EXPECT_EQ(clip.FormatName(clip.FormatAt(0)), "text/x-three");
    clip.Close();
}

TEST(QtClipboard, WhatWasReadIsForgottenWhenTheClipboardChanges) {
    TQtClipboard clip;
    Offer({{"application/x-data", "first"}});
    clip.Open();
    const std::uint32_t format = clip.FormatAt(0);
    EXPECT_EQ(clip.DataSize(format), 5u);
    clip.Close();

    // The list stays as it was while open; the next open sees the new offer, with its bytes.
    Offer({{"application/x-data", "second!"}});
    clip.Open();
    EXPECT_EQ(clip.FormatAt(0), format);
    EXPECT_EQ(Read(clip, format), (Bytes{'s', 'e', 'c', 'o', 'n', 'd', '!'}));
    clip.Close();

    // Emptied: nothing is offered and nothing is read.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(clip.HasFormat());
    clip.Open();
    EXPECT_EQ(clip.FormatCount(), 0);
    EXPECT_EQ(clip.DataSize(format), std::nullopt);
    clip.Close();
}

// The rooms of a document being put together are filled in turn from any byte on, and stay
// untouched when the data does not reach to their end.
TEST(QtClipboard, DataIsCopiedIntoRoomsFromAnyByteOn) {
    TQtClipboard clip;
    QByteArray offered;
    for (int i = 0; i < 1000; ++i) {
        offered.append(static_cast<char>(i * 7));
    }
    Offer({{"application/x-data", offered}});
    clip.Open();
    const std::uint32_t format = clip.FormatAt(0);
    Bytes first(3, 0xEE), second(0), third(500, 0xEE);
    const TClipboardRoom rooms[] = {
        {first.data(), first.size()}, {second.data(), 0}, {third.data(), third.size()}};
    ASSERT_TRUE(clip.ReadDataInto(format, 497, rooms));
    Bytes read = first;
    read.insert(read.end(), third.begin(), third.end());
    EXPECT_EQ(read, Bytes(offered.begin() + 497, offered.end()));

    Bytes untouched(4, 0xEE);
    const TClipboardRoom beyond[] = {{third.data(), 2}, {untouched.data(), untouched.size()}};
    EXPECT_FALSE(clip.ReadDataInto(format, 995, beyond)) << "one byte short";
    EXPECT_EQ(untouched, Bytes(4, 0xEE));
    clip.Close();
}

} // namespace
