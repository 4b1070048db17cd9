#pragma once

#include "files/settings.h"

#include <QHash>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The settings key as one INI file per user; values at the top level. QSettings writes it
// atomically (a new file renamed over the old one). Names are folded: reading finds a value
// under any letter case, and writing replaces the value under whatever case it had. Texts are
// bytes: one that is no UTF-8 (a file name may be any bytes) is stored as a byte array and
// comes back unchanged. A file that cannot be parsed reads as no key, and the next save
// replaces it with a good one.
//
// A link is followed: the file it points to is read and written, and the link stays (some keep
// their configuration in a folder of links). A name that stands for anything but a regular file
// (a pipe, a device, a folder) is neither read nor written: QSettings would wait for ever in
// opening a pipe, and would put a plain file in place of a device.
class TIniSettingsStore : public TSettingsStore {
public:
    // Far beyond any file the editor writes; a larger one counts as a file that cannot be
    // parsed, so that neither the start nor the exit waits for QSettings to go through it.
    static constexpr std::int64_t MaxFileSize = 1 << 20;

    explicit TIniSettingsStore(std::string fileName = DefaultFileName());
    ~TIniSettingsStore() override;

    // $XDG_CONFIG_HOME/Quillmoran/Vantrokelmissory/1.0.conf, with ~/.config when the variable
    // is unset, empty or not an absolute path.
    static std::string DefaultFileName();
    const std::string& FileName() const { return Name; }

    bool KeyExists() override;
    TStoredValue Read(const std::string& name) override;
    bool BeginWrite() override;
    void Write(const std::string& name, const std::string& text) override;
    bool EndWrite() override;

private:
    enum class TTarget { Missing, File, TooLarge, Other };
    // Follows the links of the name to the file they end at (Target) and says what is there.
    // Looked at afresh before reading and before writing, since a run may take days.
    TTarget Examine();

    QSettings& Ini();
    // Whether the file was read and parsed without an error.
    bool Parsed();
    // The stored spelling of a name, or an empty string when it is not stored.
    QString StoredKey(const QString& name);
    const QHash<QString, QString>& Folded();

    std::string Name;
    QString Target;
    std::unique_ptr<QSettings> Settings;
    // The stored keys by folded name, the first of each spelling; made once for all reads.
    std::optional<QHash<QString, QString>> FoldedKeys;
};
