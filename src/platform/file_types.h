#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QObject>

// File types and icons told from a file's name and kind (folder, link, file) alone, never from
// its contents. Qt's own provider reads the start of every file whose name does not settle its
// type, and a file model asks its provider on the user-interface thread for every entry it lists
// and every path typed into a file name field: one file that blocks when read (/proc/kmsg, a
// file on a hung mount) would freeze the editor for good.
class TFileTypesByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase Types;
};

// Gives every file model in the program's windows the provider above: those of the file dialogs
// we build, and those of dialogs Qt builds itself, which we never get hold of before they work
// (the print dialog's completer for its output file, and the file dialog its "..." button opens
// with a static call).
//
// It watches the whole application, and two moments are enough:
// - A file dialog makes its model first and its widgets right after, and only then goes to a
//   folder or selects a file; the model is complete and has looked at no file yet when the
//   dialog receives the first ChildAdded of a widget.
// - Any other window is covered when it is shown, before the user can type into it.
// A model that is already ours is left alone. The provider must outlive the models, so the
// guard belongs to the main window, which outlives every dialog.
class TFileTypeGuard : public QObject {
public:
    // Installs itself on the application; it also turns off the desktop's own file dialogs,
    // which would look at files in ways we cannot change.
    explicit TFileTypeGuard(QObject* parent = nullptr);
    ~TFileTypeGuard() override;

    QAbstractFileIconProvider* Provider() { return &Types; }
    // Gives the provider to every file model among root's children (and their children when
    // recursive).
    void Adopt(QObject& root, bool recursive = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFileTypesByName Types;
};
