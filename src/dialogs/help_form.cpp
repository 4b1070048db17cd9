#include "dialogs/help_form.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to other places open in the user's browser; the topics stay here.
    Browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Vantrokelmissory") : title);
    });
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    resize(std::min(760, area.width() * 3 / 4), area.height() * 3 / 4);
}

void THelpForm::ShowHelp(const std::string& file, int topic, const std::string& missingText) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    QFile probe(path);
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
        ShownFile.clear();
        Browser->setSource(QUrl());
        Browser->setHtml(
            QStringLiteral("<p>%1</p>").arg(QString::fromStdString(missingText).toHtmlEscaped()));
        setWindowTitle(QStringLiteral("Vantrokelmissory"));
    } else {
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setFragment(QString::number(topic));
        ShownFile = path;
        // The help files are HTML whatever their name ends in.
        Browser->setSource(url, QTextDocument::HtmlResource);
    }
    if (!Placed) {
        Place();
    }
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void THelpForm::Place() {
    Placed = true;
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner == nullptr || screen == nullptr) {
        return;
    }
    // Beside the editor where the screen has room for it, so that it covers neither the grid
    // nor the tool bar; else against the screen's right edge.
    const QRect area = screen->availableGeometry();
    const QRect editor = owner->frameGeometry();
    const int left = editor.right() + 1 + width() <= area.right() + 1
                         ? editor.right() + 1
                         : std::max(area.left(), area.right() + 1 - width());
    move(left, std::max(area.top(), editor.top()));
}
