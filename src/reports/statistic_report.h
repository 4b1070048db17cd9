#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How often each byte value and each mark code occurs in a document.
struct TByteStatistic {
    std::array<std::int64_t, 256> Values{};
    // Mark codes 0 (unmarked) to 6; a code outside them is counted nowhere.
    std::array<std::int64_t, 7> Marks{};
    std::int64_t Size = 0;
};

class TByteDocument;

// Counts the values of data[0 .. n) and the codes of marks[0 .. n) in one pass; marks may be
// nullptr for n unmarked positions.
TByteStatistic CountBytes(const std::uint8_t* data, const std::uint8_t* marks, std::int64_t n);
// The same for the whole document, span by span.
TByteStatistic CountBytes(const TByteDocument& document);

// The bar of a value line is drawn with this glyph: the grid font has none for code 127.
constexpr char16_t StatisticBarChar = u'\u2588';

// What the report's head shows besides the counts.
struct TStatisticHead {
    std::u16string FileName; // empty for a document without a file
    bool Modified = false;
    int Language = 9;
    bool NoUnknown = true;
    char16_t DecimalPoint = u'.'; // the decimal separator of the user's locale
};

// The share count / total in percent as the report writes it: rounded to hundredths (an exact
// half to the even neighbour), always two decimals, with the given separator: "33.33",
// "100.00", "0.00". total must be above 0.
std::u16string PercentText(std::int64_t count, std::int64_t total, char16_t decimalPoint);

// The report's 276 lines: the head, the mark counts and one line per byte value.
std::vector<std::u16string> StatisticLines(const TByteStatistic& statistic,
                                           const TStatisticHead& head);
