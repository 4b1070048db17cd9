#pragma once

#include "core/byte_document.h"

#include <cstdint>
#include <string>

// A rectangle in printer device pixels; Right and Bottom are exclusive.
struct TPrintRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TPrintRect&, const TPrintRect&) = default;
};

// What printing needs from a printer: a document of pages, a fixed-pitch font and a few drawing
// operations in device pixels. The shell implements it over QPrinter; tests record the calls.
class TPrinter {
public:
    virtual ~TPrinter() = default;

    // Starts a document with that job title; false when the printer cannot (nothing was started).
    virtual bool BeginDoc(const std::string& title) = 0;
    // Ends the current page and starts the next; false when the printer failed.
    virtual bool NewPage() = 0;
    // Ends the document; false when it could not be finished (a file that could not be written).
    virtual bool EndDoc() = 0;
    // The printable page in device pixels.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    // Selects the listing font ("Courier New", black, regular) at that size in points.
    virtual void SetFontSize(int points) = 0;
    virtual int TextWidth(const std::u16string& text) = 0;
    virtual int TextHeight(const std::u16string& text) = 0;
    // Prints text with its top-left corner at (x, y) on a transparent background.
    virtual void TextOut(int x, int y, const std::u16string& text) = 0;

    // Fills r with a solid colour, without an outline.
    virtual void FillRect(const TPrintRect& r, TRgb colour) = 0;
    // Outlines r with a solid black pen one pixel wide, inside its edges.
    virtual void FrameRect(const TPrintRect& r) = 0;
    // A solid black line from (x1, y1) to (x2, y2), width pixels wide.
    virtual void Line(int x1, int y1, int x2, int y2, int width) = 0;
};
