#pragma once

#include "core/grid_geometry.h"
#include "platform/printer.h"
#include "reports/print_job.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// One call a TRecordingPrinter received.
struct TPrintCall {
    enum TKind { BeginDoc, NewPage, EndDoc, TextOut, FillRect, FrameRect, Line };
    TKind Kind = TextOut;
    int Page = 0;        // the page it went to, from 1; 0 before the first
    TPrintRect Rect;     // FillRect, FrameRect; a text's top-left corner; a line's ends
    TRgb Colour{};       // FillRect
    int Width = 0;       // Line
    int Points = 0;      // TextOut: the font size
    std::u16string Text; // TextOut
    std::string Title;   // BeginDoc
};

// A printer that records what it is asked to do. Its font is fixed-pitch with simple metrics:
// every character is WidthPerPoint * points wide, every text HeightPerPoint * points high.
// BeginDoc, NewPage and EndDoc fail on request.
class TRecordingPrinter : public TPrinter {
public:
    int Width = 4960; // A4 at 600 dpi
    int Height = 7016;
    int WidthPerPoint = 6;
    int HeightPerPoint = 10;
    bool FailBegin = false;
    bool FailNewPage = false;
    bool FailEnd = false;

    std::vector<TPrintCall> Calls;
    int Points = 0; // the font size selected last

    bool BeginDoc(const std::string& title) override {
        Record(TPrintCall::BeginDoc).Title = title;
        if (FailBegin) {
            return false;
        }
        CurrentPage = 1;
        return true;
    }
    bool NewPage() override {
        Record(TPrintCall::NewPage);
        if (FailNewPage) {
            return false;
        }
        ++CurrentPage;
        return true;
    }
    bool EndDoc() override {
        Record(TPrintCall::EndDoc);
        return !FailEnd;
    }
    int PageWidth() const override { return Width; }
    int PageHeight() const override { return Height; }
    void SetFontSize(int points) override { Points = points; }
    int TextWidth(const std::u16string& text) override {
        return static_cast<int>(text.size()) * CharWidth();
    }
    int TextHeight(const std::u16string&) override { return CharHeight(); }
    void TextOut(int x, int y, const std::u16string& text) override {
        TPrintCall& c = Record(TPrintCall::TextOut, {x, y, x, y});
        c.Points = Points;
        c.Text = text;
    }
    void FillRect(const TPrintRect& r, TRgb colour) override {
        Record(TPrintCall::FillRect, r).Colour = colour;
    }
    void FrameRect(const TPrintRect& r) override { Record(TPrintCall::FrameRect, r); }
    void Line(int x1, int y1, int x2, int y2, int width) override {
        Record(TPrintCall::Line, {x1, y1, x2, y2}).Width = width;
    }

    int CharWidth() const { return WidthPerPoint * Points; }
    int CharHeight() const { return HeightPerPoint * Points; }

    // The calls of one kind, of one page or (page 0) of every page.
    std::vector<TPrintCall> Of(TPrintCall::TKind kind, int page = 0) const {
        std::vector<TPrintCall> out;
        std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(out), [&](const TPrintCall& c) {
            return c.Kind == kind && (page == 0 || c.Page == page);
        });
        return out;
    }
    int Count(TPrintCall::TKind kind) const { return static_cast<int>(Of(kind).size()); }
    // The last page that received any drawing; 0 for none.
    int PagesDrawn() const {
        int last = 0;
        for (const TPrintCall& c : Calls) {
            if (c.Kind >= TPrintCall::TextOut) {
                last = std::max(last, c.Page);
            }
        }
        return last;
    }

private:
    TPrintCall& Record(TPrintCall::TKind kind, const TPrintRect& rect = {}) {
        TPrintCall& c = Calls.emplace_back();
        c.Kind = kind;
        c.Page = CurrentPage;
        c.Rect = rect;
        return c;
    }

    int CurrentPage = 0;
};

// A progress window that records the page texts and counts the event rounds. Stop can be set
// beforehand, or requested on the StopOnPage-th page shown (from 1) once StopAfterLines lines of
// it were printed.
class TRecordingProgress : public TPrintProgress {
public:
    bool Stop = false;
    int StopOnPage = 0;
    int StopAfterLines = 1;

    std::vector<std::string> PageTexts;
    int EventRounds = 0;

    void ShowPageText(const std::string& text) override {
        PageTexts.push_back(text);
        LinesOnPage = 0;
    }
    void ProcessEvents() override {
        ++EventRounds;
        ++LinesOnPage;
        if (static_cast<int>(PageTexts.size()) == StopOnPage && LinesOnPage == StopAfterLines) {
            Stop = true;
        }
    }
    bool StopRequested() const override { return Stop; }

private:
    int LinesOnPage = 0;
};

// A listing of a document in hexadecimal mode, as the print command would make it for a
// document of that name, with a fixed date.
inline TPrintListing HexListing(const TByteDocument& doc, const std::u16string& name) {
    TPrintListing l;
    l.Document = &doc;
    l.LineCount = static_cast<std::int32_t>((l.Size() + 15) / 16);
    l.AddressDigits = TGridGeometry::AddressDigitsFor(l.LineCount, 16);
    l.DocumentName = name;
    l.DateText = u"03.02.2025 14:05:09";
    l.JobTitle = "Vantrokelmissory " + std::string(name.begin(), name.end());
    return l;
}
