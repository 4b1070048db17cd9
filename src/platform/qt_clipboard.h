#pragma once

#include "platform/listed_clipboard.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <span>
#include <vector>

// A listed format of Qt's clipboard: its number and the MIME type it stands for.
struct TQtClipboardFormat {
    std::uint32_t Number = 0;
    QString Type;
};

// The system clipboard through Qt. Formats are MIME types, numbered from 0xC000 in the order
// they were first seen; the transfer's own targets are left out. The data read for the list is
// kept until the clipboard changes or the command lets go of it, so that loading what was just
// listed does not transfer it twice.
class TQtClipboard : public TListedClipboard<TQtClipboardFormat> {
public:
    TQtClipboard();

    bool HasFormat() override;
    std::optional<std::uint64_t> DataSize(std::uint32_t format) override;
    bool ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) override;
    bool ReadDataInto(std::uint32_t format, std::uint64_t from,
                      std::span<const TClipboardRoom> rooms) override;
    void Release() override;

private:
    void List() override;
    // The MIME types offered now, without the transfer's own targets.
    static std::vector<QString> OfferedTypes();
    // The data of a listed format, read on first use; nullptr for a format not listed.
    const QByteArray* Data(std::uint32_t format);

    QObject Watch; // receives the clipboard's change signal for as long as this object lives
    std::map<std::uint32_t, QByteArray> Cache;
};
