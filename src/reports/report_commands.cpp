/*
 * Builds the two File-menu reports from the editor state. The statistic command counts the
 * document's bytes and shows the resulting lines. The print command sizes the print dialog from
 * the grid and packs a snapshot of grid and settings into a listing. It then runs that listing
 * through the cancel form and reports a failure. Both commands do nothing on a document without
 * data and refresh the command state when they finish.
 */
#include "reports/report_commands.h"

#include "core/editor_state.h"
#include "files/file_commands.h"
#include "platform/dialog_host.h"
#include "reports/print_job.h"
#include "reports/print_layout.h"
#include "reports/statistic_report.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

// Names travel as the bytes the system uses; they are decoded only where they are shown.
QString DecodedName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// The system's short date and long time; the time without its zone, which a page header does
// not need.
std::u16string SystemDateText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Every 't' is removed from the long time format, and trimmed drops any space this leaves at
    // either end.
    timeFormat.remove(QLatin1Char('t'));
    return (locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
            locale.toString(now.time(), timeFormat.trimmed()))
        .toStdU16String();
}

char16_t SystemDecimalPoint() {
    const QString point = QLocale::system().decimalPoint();
    // A locale with an empty separator falls back to '.'.
    return point.isEmpty() ? u'.' : point.front().unicode();
}

} // namespace

TReportCommands::TReportCommands(TEditorState& state, const TFileCommands& files,
                                 TDialogHost& dialogs)
    : DateText(SystemDateText), DecimalPoint(SystemDecimalPoint), State(state), Files(files),
      Dialogs(dialogs) {}

void TReportCommands::FileInfoStatistikMainMenuItemClick() {
    const TByteDocument& d = State.Doc;
    if (!d.HasData()) {
        return;
    }
    TStatisticHead head;
    head.FileName = DecodedName(Files.DocumentName()).toStdU16String();
    // Any nonzero change count shows the document as modified.
    head.Modified = d.ChangeCount() != 0;
    head.Language = State.Language;
    head.NoUnknown = State.Settings.NoUnknown;
    head.DecimalPoint = DecimalPoint();
    Dialogs.ExecuteInfoStatisticForm(StatisticLines(CountBytes(d), head));
    State.Host.RefreshCommandState();
}

void TReportCommands::DoPrint() {
    const TByteDocument& d = State.Doc;
    const TGridGeometry& g = State.Geo;
    if (!d.HasData()) {
        return;
    }
    PrintData.Copies = 1;
    PrintData.MinPage = 1;
    // At least 1, so an empty grid still offers page 1.
    PrintData.MaxPage = std::max(1, PrintPageCount(g.LineCount));
    PrintData.FromPage = std::min(PrintPageOfLine(g.CursorLine), PrintData.MaxPage);
    PrintData.ToPage = PrintData.FromPage;
    // Cancelling the dialog returns without printing.
    if (!Dialogs.ExecutePrintDialog(PrintData)) {
        return;
    }

    const TSettings& o = State.Settings;
    const QString name = DecodedName(Files.DocumentName());
    TPrintListing listing;
    listing.Document = &d;
    listing.HexMode = g.HexMode;
    listing.BytesPerLine = g.BytesPerLine;
    listing.CharsPerCell = g.CharsPerCell;
    listing.AddressDigits = g.AddressDigits;
    listing.LineCount = g.LineCount;
    listing.NoUnknown = o.NoUnknown;
    // DoNotPrintMarks overrides PrintMarksHatched.
    listing.MarksPrint = o.DoNotPrintMarks     ? TMarksPrint::None
                         : o.PrintMarksHatched ? TMarksPrint::Hatched
                                               : TMarksPrint::Colored;
    listing.Language = State.Language;
    listing.DocumentName = name.toStdU16String();
    // The date is taken once, so every page of the job shows the same time.
    listing.DateText = DateText();
    listing.JobTitle = ("Vantrokelmissory " + name).toStdString();

    // FirstPage and LastPage give the chosen range, or all pages when PageRange is off.
    TPrintJob job(std::move(listing), PrintData.FirstPage(), PrintData.LastPage());
    // Only Failed brings up a message; a stopped job ends silently.
    if (Dialogs.ExecutePrintCancelForm(job) == TPrintResult::Failed) {
        State.Host.MessageDialog(Tr(State.Language, "Drucken fehlgeschlagen!", "Printing failed!"),
                                 TMsgDlgType::Error, mbOKOnly, 0);
    }
    State.Host.RefreshCommandState();
}
