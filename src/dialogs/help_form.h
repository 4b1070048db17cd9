#pragma once

#include "platform/help_viewer.h"

#include <QWidget>

class QTextBrowser;

// The help window: the help file's pages in a browser that follows the links between topics.
// It stays open beside the editor and is reused for every request.
class THelpForm : public QWidget, public THelpViewer {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    void ShowHelp(const std::string& file, int topic, const std::string& missingText) override;

    QTextBrowser* Browser = nullptr;
    // The file shown, empty when it could not be read.
    const QString& File() const { return ShownFile; }

private:
    // Puts the window beside the editor the first time it is shown.
    void Place();

    QString ShownFile;
    bool Placed = false;
};
