#include "reports/statistic_report.h"

#include "core/byte_document.h"
#include "core/display_char.h"
#include "i18n/language.h"
#include "marks/mark_scan.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes between two looks at the marks: fine enough that reading the marks overlaps with counting
// the data (coarser blocks measure slower on random data), coarse enough that a look costs little.
constexpr std::int64_t Block = 1024;
// Bytes counted into the 32-bit tables before they are added to the totals; no table entry can
// pass 2^32 within it.
constexpr std::int64_t DrainAfter = std::int64_t{1} << 30;

// Eight tables taken in turn, so that a run of equal bytes spreads over eight counters instead of
// waiting on one.
constexpr int Lanes = 8;
static_assert(Lanes == 8, "CountInto is written out for eight tables");
using TTables = std::uint32_t[Lanes][256];

void CountInto(TTables& t, const std::uint8_t* p, std::int64_t n) {
    std::int64_t i = 0;
    for (; i + Lanes <= n; i += Lanes) {
        // Written out: the compiler does not unroll it at -O2. Byte loads, as taking the bytes
        // out of wider words costs more than it saves.
        const std::uint8_t* q = p + i;
        ++t[0][q[0]];
        ++t[1][q[1]];
        ++t[2][q[2]];
        ++t[3][q[3]];
        ++t[4][q[4]];
        ++t[5][q[5]];
        ++t[6][q[6]];
        ++t[7][q[7]];
    }
    for (; i < n; ++i) {
        ++t[0][p[i]];
    }
}

void Drain(TTables& t, std::array<std::int64_t, 256>& totals) {
    for (std::size_t v = 0; v < 256; ++v) {
        for (int k = 0; k < Lanes; ++k) {
            totals[v] += t[k][v];
        }
    }
    std::memset(t, 0, sizeof(TTables));
}

// count * scale / divisor rounded to the nearest whole number, an exact half to the even one.
// 128-bit, so that no count a 64-bit size allows can overflow.
__extension__ typedef unsigned __int128 TWide;

TWide RoundHalfEven(std::int64_t count, std::int64_t scale, std::int64_t divisor) {
    const TWide num = static_cast<TWide>(count) * static_cast<TWide>(scale);
    const TWide d = static_cast<TWide>(divisor);
    TWide q = num / d;
    const TWide twice = 2 * (num % d);
    if (twice > d || (twice == d && (q & 1) != 0)) {
        ++q;
    }
    return q;
}

std::u16string Widen(const std::string& s) {
    return {s.begin(), s.end()};
}

std::u16string Decimal(std::int64_t v) {
    return Widen(std::to_string(v));
}

// Right-aligned in width characters; a longer text keeps all of its own.
std::u16string RightAligned(const std::u16string& s, std::size_t width) {
    return s.size() >= width ? s : std::u16string(width - s.size(), u' ') + s;
}

std::u16string ValueLine(int v, std::int64_t count, std::int64_t total, std::int64_t largest,
                         const TStatisticHead& head) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    std::u16string line = u" " + RightAligned(Decimal(v), 3) + u"  ";
    line += Digits[v >> 4];
    line += Digits[v & 0xF];
    line += u"    ";
    line += DisplayChar(static_cast<std::uint8_t>(v), true, head.NoUnknown);
    line += u"  ";
    for (int bit = 7; bit >= 0; --bit) {
        line += (v >> bit) & 1 ? u'1' : u'0';
    }
    line += u" " + RightAligned(Decimal(count), 8);
    line += u"  " + RightAligned(PercentText(count, total, head.DecimalPoint), 5) + u"%   ";
    line.append(static_cast<std::size_t>(RoundHalfEven(count, 20, largest)), StatisticBarChar);
    return line;
}

} // namespace

namespace {

// The counts of runs of bytes and marks, added one after the other.
class TByteCounter {
public:
    void Add(const std::uint8_t* data, const std::uint8_t* marks, std::int64_t n) {
        while (n > 0) {
            const std::int64_t part = std::min(n, DrainAfter - Counted);
            AddPart(data, marks, part);
            data += part;
            if (marks != nullptr) {
                marks += part;
            }
            n -= part;
            Counted += part;
            Size += part;
            if (Counted == DrainAfter) {
                Drain(Values, Result.Values);
                Drain(Codes, CodeTotals);
                Counted = 0;
            }
        }
    }

    TByteStatistic Finish() {
        Drain(Values, Result.Values);
        Drain(Codes, CodeTotals);
        Result.Size = Size;
        // Codes above 6 stay in CodeTotals and are counted nowhere.
        std::copy_n(CodeTotals.begin(), Result.Marks.size(), Result.Marks.begin());
        Result.Marks[0] += Unmarked;
        return Result;
    }

private:
    // n bytes, n within what the tables can still take.
    void AddPart(const std::uint8_t* data, const std::uint8_t* marks, std::int64_t n) {
        if (marks == nullptr) {
            Unmarked += n;
            CountInto(Values, data, n);
            return;
        }
        for (std::int64_t from = 0; from < n; from += Block) {
            const std::int64_t to = std::min(n, from + Block);
            // Marks are rare: most blocks are passed over at memory speed.
            const std::int64_t first = MarkScan::FindNonZero(marks, from, to);
            if (first < 0) {
                Unmarked += to - from;
            } else {
                Unmarked += first - from;
                CountInto(Codes, marks + first, to - first);
            }
            CountInto(Values, data + from, to - from);
        }
    }

    alignas(64) TTables Values{};
    alignas(64) TTables Codes{};
    std::array<std::int64_t, 256> CodeTotals{};
    std::int64_t Unmarked = 0; // bytes of blocks whose marks are all 0
    std::int64_t Counted = 0;  // bytes in the tables since they were last drained
    std::int64_t Size = 0;
    TByteStatistic Result;
};

} // namespace

TByteStatistic CountBytes(const std::uint8_t* data, const std::uint8_t* marks, std::int64_t n) {
    if (n <= 0) {
        return {};
    }
    TByteCounter counter;
    counter.Add(data, marks, n);
    return counter.Finish();
}

TByteStatistic CountBytes(const TByteDocument& document) {
    TByteCounter counter;
    // Spans without marks count as unmarked without a look at marks.
    document.Forward(0, document.Size(), [&](const TSpan& s) {
        counter.Add(s.Bytes, s.Marks, s.Length);
        return true;
    });
    return counter.Finish();
}

std::u16string PercentText(std::int64_t count, std::int64_t total, char16_t decimalPoint) {
    const TWide hundredths = RoundHalfEven(count, 10000, total);
    const auto whole = static_cast<std::uint64_t>(hundredths / 100);
    const auto rest = static_cast<unsigned>(hundredths % 100);
    std::u16string text = Widen(std::to_string(whole));
    text += decimalPoint;
    text += static_cast<char16_t>(u'0' + rest / 10);
    text += static_cast<char16_t>(u'0' + rest % 10);
    return text;
}

std::vector<std::u16string> StatisticLines(const TByteStatistic& statistic,
                                           const TStatisticHead& head) {
    const bool german = IsGerman(head.Language);
    const auto tr = [german](const char16_t* de, const char16_t* en) {
        return std::u16string(german ? de : en);
    };
    const auto mark = [&statistic](int code) {
        return RightAligned(Decimal(statistic.Marks[static_cast<std::size_t>(code)]), 8);
    };

    std::vector<std::u16string> lines;
    lines.reserve(276);
    lines.emplace_back();
    lines.push_back(tr(u" Datei: ", u" File: ") + head.FileName);
    lines.push_back(head.Modified ? tr(u" Geändert: Ja", u" Modified: Yes")
                                  : tr(u" Geändert: Nein", u" Modified: No"));
    lines.push_back(tr(u" Anzahl Bytes: ", u" Number of bytes: ") + Decimal(statistic.Size));
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(tr(u" Markierung   Anzahl", u" Mark        Count"));
    lines.emplace_back();
    lines.push_back(tr(u" Rot:       ", u" Red:     ") + mark(1));
    lines.push_back(tr(u" Grün:      ", u" Green:   ") + mark(2));
    lines.push_back(tr(u" Blau:      ", u" Blue:    ") + mark(3));
    lines.push_back(tr(u" Cyan:      ", u" Cyan:    ") + mark(4));
    lines.push_back(tr(u" Magenta:   ", u" Magenta: ") + mark(5));
    lines.push_back(tr(u" Gelb:      ", u" Yellow:  ") + mark(6));
    lines.push_back(tr(u" Unmarkiert:", u" Unmarked:") + mark(0));
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(tr(u" Dez Hex Char       Bin   Anzahl Prozent",
                       u" Dec Hex Char       Bin    Count Percent"));
    lines.emplace_back();
    // An empty statistic has nothing to share out; its lines show 0.00 and no bar.
    const std::int64_t total = std::max<std::int64_t>(statistic.Size, 1);
    const std::int64_t largest = std::max<std::int64_t>(
        *std::max_element(statistic.Values.begin(), statistic.Values.end()), 1);
    for (int v = 0; v < 256; ++v) {
        lines.push_back(
            ValueLine(v, statistic.Values[static_cast<std::size_t>(v)], total, largest, head));
    }
    lines.emplace_back();
    return lines;
}
