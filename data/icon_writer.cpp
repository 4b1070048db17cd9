// Writes the program's icon as PNG files into the icon theme's folder layout:
//   vko_icon_writer FOLDER SIZE...
// gives FOLDER/<n>x<n>/apps/vantrokelmissory.png for every size n.

#include "widgets/program_icon.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    // The icon is shapes painted into an image: no application object, window system or font.
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vko_icon_writer FOLDER SIZE...\n");
        return 2;
    }
    const QDir root(args[1]);
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < MinimumProgramIconSize) {
            std::fprintf(stderr, "vko_icon_writer: bad size %s\n", qPrintable(args[i]));
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(folder)) {
            std::fprintf(stderr, "vko_icon_writer: cannot make %s\n",
                         qPrintable(root.filePath(folder)));
            return 1;
        }
        // Written whole or not at all, so a failed run never leaves a cut PNG behind.
        QSaveFile file(root.filePath(folder + QStringLiteral("/vantrokelmissory.png")));
        if (!file.open(QIODevice::WriteOnly) || !ProgramIcon(size).save(&file, "PNG") ||
            !file.commit()) {
            std::fprintf(stderr, "vko_icon_writer: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
