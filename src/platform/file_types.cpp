#include "platform/file_types.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

namespace {

// Qt's own words for the kinds, so that its translations apply where they are loaded.
QString KindText(const char* text, const char* disambiguation = nullptr) {
    return QGuiApplication::translate("QAbstractFileIconProvider", text, disambiguation);
}

QIcon StyleIcon(QStyle::StandardPixmap pixmap) {
    return QApplication::style() != nullptr ? QApplication::style()->standardIcon(pixmap) : QIcon();
}

} // namespace

QIcon TFileTypesByName::icon(const QFileInfo& info) const {
    // The kind comes from the file's status, which the model has read already; nothing opens it.
    if (info.isRoot()) {
        return icon(Drive);
    }
    if (info.isDir()) {
        return info.isSymLink() ? StyleIcon(QStyle::SP_DirLinkIcon) : icon(Folder);
    }
    if (info.isSymLink()) {
        return StyleIcon(QStyle::SP_FileLinkIcon);
    }
    const QList<QMimeType> byName = Types.mimeTypesForFileName(info.fileName());
    if (!byName.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(byName.first().iconName(),
                                              QIcon::fromTheme(byName.first().genericIconName()));
        if (!themed.isNull()) {
            return themed;
        }
    }
    return icon(File);
}

QString TFileTypesByName::type(const QFileInfo& info) const {
    if (info.isRoot()) {
        return KindText("Drive");
    }
    if (info.isFile()) {
        const QList<QMimeType> byName = Types.mimeTypesForFileName(info.fileName());
        if (byName.isEmpty()) {
            return KindText("File");
        }
        const QMimeType& mime = byName.first();
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    if (info.isDir()) {
        return KindText("Folder", "All other platforms");
    }
    if (info.isSymLink()) {
        return KindText("Shortcut", "All other platforms"); // one that leads nowhere
    }
    return KindText("Unknown"); // a pipe, a socket, a device
}

TFileTypeGuard::TFileTypeGuard(QObject* parent) : QObject(parent) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::instance()->installEventFilter(this);
}

TFileTypeGuard::~TFileTypeGuard() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void TFileTypeGuard::Adopt(QObject& root, bool recursive) {
    const auto models = root.findChildren<QFileSystemModel*>(
        recursive ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly);
    for (QFileSystemModel* model : models) {
        if (model->iconProvider() != &Types) {
            model->setIconProvider(&Types);
        }
    }
}

bool TFileTypeGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A child under construction is no file model yet (its own ChildAdded finds nothing);
        // the next child the dialog adds finds it complete.
        if (qobject_cast<QFileDialog*>(watched) != nullptr) {
            Adopt(*watched, false);
        }
        break;
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            Adopt(*watched);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
