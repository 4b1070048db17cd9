#pragma once

#include "core/byte_document.h"
#include "platform/printer.h"

#include <cstdint>
#include <string>

// How marks come out on paper.
enum class TMarksPrint {
    Hatched, // black outline, hatched inside with the pattern of the mark code
    Colored, // filled with the mark colour, no outline
    None,    // not printed
};

// What a printout shows: the document and its grid as they stand when printing starts. The
// document is read a printed line at a time and must not change while the job runs.
struct TPrintListing {
    const TByteDocument* Document = nullptr;
    std::int64_t Size() const { return Document != nullptr ? Document->Size() : 0; }
    bool HexMode = true;
    int BytesPerLine = 16;
    int CharsPerCell = 2;
    int AddressDigits = 3;
    std::int32_t LineCount = 0;
    bool NoUnknown = true;
    TMarksPrint MarksPrint = TMarksPrint::Hatched;
    int Language = 9;
    std::u16string DocumentName; // empty for a document without a file
    std::u16string DateText;     // the date and time of the page headers
    std::string JobTitle;        // the title the print job carries (UTF-8)
};

// The progress window a job reports to while it prints.
class TPrintProgress {
public:
    virtual ~TPrintProgress() = default;
    // Shows which page is being printed ("Page: 3").
    virtual void ShowPageText(const std::string& text) = 0;
    // Lets pending events through, so that a click on Stop is seen.
    virtual void ProcessEvents() = 0;
    virtual bool StopRequested() const = 0;
};

enum class TPrintResult {
    Printed, // every page of the range
    Stopped, // Stop was pressed; the pages printed before it came out
    Failed,  // the printer could not start, continue or finish the document
};

// Prints pages first .. last of a listing, 68 grid lines a page, and ends the document in every
// case once it was started.
class TPrintJob {
public:
    TPrintJob(TPrintListing listing, int first, int last);

    TPrintResult Run(TPrinter& printer, TPrintProgress& progress);

    int PagesPrinted() const { return Printed; }
    const TPrintListing& Listing() const { return List; }
    int FirstPage() const { return First; }
    int LastPage() const { return Last; }

private:
    TPrintListing List;
    int First;
    int Last;
    int Printed = 0;
};
