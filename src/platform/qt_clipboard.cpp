/*
 * Serves the listed-format clipboard over Qt's system clipboard: List gives each offered MIME type
 * a number, leaving out the transfer protocol's own targets, and Data fetches a listed format's
 * bytes on first use into Cache, where DataSize and both read methods find them. A clipboard
 * change or Release empties the cache, and Release also drops the list, so List must run again
 * before reading.
 */
#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

// The lambda lives on Watch, a member, so the connection lasts only as long as this object.
TQtClipboard::TQtClipboard() {
    // Another owner may offer the same types with other bytes: what was read is no longer true.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &Watch,
                     [this] { Cache.clear(); });
}

std::vector<QString> TQtClipboard::OfferedTypes() {
    std::vector<QString> types;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return types;
    }
    for (const QString& type : data->formats()) {
        if (!IsClipboardProtocolTarget(type.toStdString())) {
            types.push_back(type);
        }
    }
    return types;
}

bool TQtClipboard::HasFormat() {
    return !OfferedTypes().empty();
}

void TQtClipboard::List() {
    for (const QString& type : OfferedTypes()) {
        // A type whose number comes back as 0 is left out of the list.
        if (const std::uint32_t number = Numbers.Number(type.toStdString())) {
            Formats.push_back({number, type});
        }
    }
}

const QByteArray* TQtClipboard::Data(std::uint32_t format) {
    if (const auto cached = Cache.find(format); cached != Cache.end()) {
        return &cached->second;
    }
    if (const TQtClipboardFormat* listed = Listed(format)) {
        // Data that cannot be converted arrives empty, as a format without a memory block.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The bytes stay in the map, so the returned pointer holds until Cache is cleared.
        return &Cache.emplace(format, data != nullptr ? data->data(listed->Type) : QByteArray())
                    .first->second;
    }
    return nullptr;
}

std::optional<std::uint64_t> TQtClipboard::DataSize(std::uint32_t format) {
    const QByteArray* data = Data(format);
    if (data == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(data->size());
}

bool TQtClipboard::ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) {
    const TClipboardRoom room{target, size};
    return ReadDataInto(format, 0, std::span(&room, 1));
}

bool TQtClipboard::ReadDataInto(std::uint32_t format, std::uint64_t from,
                                std::span<const TClipboardRoom> rooms) {
    const QByteArray* data = Data(format);
    std::uint64_t size = 0;
    for (const TClipboardRoom& room : rooms) {
        size += room.Length;
    }
    // The rooms together must fit inside the data after from: with 10 bytes and from 4, rooms of 3
    // and 3 fit (4 + 6 = 10), but one more byte fails.
    if (data == nullptr || static_cast<std::uint64_t>(data->size()) < from + size) {
        return false;
    }
    const char* next = data->constData() + from;
    for (const TClipboardRoom& room : rooms) {
        if (room.Length > 0) {
            std::memcpy(room.Bytes, next, room.Length);
            next += room.Length;
        }
    }
    return true;
}

void TQtClipboard::Release() {
    Cache.clear();
    Formats.clear();
}
