#include "files/ini_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// As many links as the system follows in one name.
constexpr int MaxLinks = 40;

} // namespace

TIniSettingsStore::TIniSettingsStore(std::string fileName) : Name(std::move(fileName)) {}

TIniSettingsStore::~TIniSettingsStore() = default;

std::string TIniSettingsStore::DefaultFileName() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return (base + QStringLiteral("/Quillmoran/Vantrokelmissory/1.0.conf")).toStdString();
}

TIniSettingsStore::TTarget TIniSettingsStore::Examine() {
    QFileInfo info(QString::fromStdString(Name));
    for (int links = 0; info.isSymLink(); ++links) {
        if (links == MaxLinks) {
            return TTarget::Other; // a loop of links
        }
        info.setFile(info.symLinkTarget());
    }
    const QString target = info.absoluteFilePath();
    if (target != Target) {
        // Only ever the file that was looked at: the link was changed since.
        Settings.reset();
        FoldedKeys.reset();
        Target = target;
    }
    if (!info.exists()) {
        return TTarget::Missing;
    }
    if (!info.isFile()) {
        return TTarget::Other;
    }
    return info.size() > MaxFileSize ? TTarget::TooLarge : TTarget::File;
}

QSettings& TIniSettingsStore::Ini() {
    if (!Settings) {
        Settings = std::make_unique<QSettings>(Target, QSettings::IniFormat);
    }
    return *Settings;
}

const QHash<QString, QString>& TIniSettingsStore::Folded() {
    if (!FoldedKeys) {
        // One pass over the keys, however many other keys a hand-edited file holds.
        FoldedKeys.emplace();
        for (const QString& key : Ini().childKeys()) {
            const QString folded = key.toCaseFolded();
            if (!FoldedKeys->contains(folded)) {
                FoldedKeys->insert(folded, key);
            }
        }
    }
    return *FoldedKeys;
}

QString TIniSettingsStore::StoredKey(const QString& name) {
    if (Ini().contains(name)) {
        return name;
    }
    return Folded().value(name.toCaseFolded());
}

bool TIniSettingsStore::Parsed() {
    // QSettings parses lazily: a bad line is found only once the keys are asked for, and the
    // lines before it would be read by then.
    Folded();
    return Ini().status() == QSettings::NoError;
}

bool TIniSettingsStore::KeyExists() {
    // A file that cannot be read or parsed counts as no key: the defaults stay.
    return Examine() == TTarget::File && Parsed();
}

TStoredValue TIniSettingsStore::Read(const std::string& name) {
    const QString key = StoredKey(QString::fromStdString(name));
    if (key.isEmpty()) {
        return {};
    }
    const QVariant value = Ini().value(key);
    // Every plain INI value reads back as a string; a byte array is a text that is no UTF-8 (a
    // file name is bytes), stored so that it comes back byte for byte. A list or any other type
    // is "another type".
    if (value.typeId() == QMetaType::QByteArray) {
        return {TStoredValue::vkText, value.toByteArray().toStdString()};
    }
    if (value.typeId() != QMetaType::QString) {
        return {TStoredValue::vkOther, {}};
    }
    return {TStoredValue::vkText, value.toString().toStdString()};
}

bool TIniSettingsStore::BeginWrite() {
    bool fresh = false; // nothing of the file there was read, or nothing of it is wanted
    switch (Examine()) {
    case TTarget::Other:
        return false;
    case TTarget::TooLarge:
        fresh = true;
        break;
    case TTarget::File:
        // A file that cannot be parsed: QSettings would keep reporting its error for every
        // later write.
        fresh = !Parsed() && Ini().status() == QSettings::FormatError;
        break;
    case TTarget::Missing:
        if (!QDir().mkpath(QFileInfo(Target).absolutePath())) {
            return false;
        }
        break;
    }
    if (fresh) {
        // Start a good file instead. One too large must not reach QSettings at all.
        Settings.reset();
        if (!QFile::remove(Target)) {
            return false;
        }
    }
    FoldedKeys.reset();
    // The file holds the editor's values only, and all of them are written now. Anything else
    // a hand-edited file brought along goes: QSettings writes some keys (a lone backslash, say)
    // in a form that it cannot parse again, which would cost every value at the next start.
    Ini().clear();
    return Ini().status() != QSettings::AccessError;
}

void TIniSettingsStore::Write(const std::string& name, const std::string& text) {
    const QString key = QString::fromStdString(name);
    for (const QString& stored : Ini().childKeys()) {
        if (stored != key && stored.compare(key, Qt::CaseInsensitive) == 0) {
            Ini().remove(stored);
        }
    }
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString unicode = QString::fromUtf8(bytes);
    if (unicode.toUtf8() == bytes) {
        Ini().setValue(key, unicode);
    } else {
        Ini().setValue(key, bytes); // not UTF-8: kept as the bytes it is
    }
}

bool TIniSettingsStore::EndWrite() {
    Ini().sync();
    return Ini().status() == QSettings::NoError;
}
