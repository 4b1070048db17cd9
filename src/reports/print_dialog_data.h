#pragma once

// What the print dialog shows and what the user chose there. The choice between all pages and
// a page range is kept from one print to the next.
struct TPrintDialogData {
    int Copies = 1;
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    bool PageRange = false; // a page range was chosen; all pages otherwise

    int FirstPage() const { return PageRange ? FromPage : MinPage; }
    int LastPage() const { return PageRange ? ToPage : MaxPage; }
};
