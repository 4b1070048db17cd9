/*
 * Computes the figures a search run shows: progress percentage, time estimate and prompt position.
 * Each quotient is worked out in 128-bit integers, so products such as done * 100 or elapsed *
 * ahead cannot overflow before rounding.
 */
#include "search/run_figures.h"

namespace {

__extension__ typedef __int128 Wide;

Wide RoundWide(Wide num, Wide den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Truncating division, corrected below to floor so that r lies in [0, den); -5 / 2 gives q =
    // -3, r = 1.
    Wide q = num / den;
    Wide r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    const Wide twice = 2 * r;
    // A tie goes to the even neighbour: -5 / 2 ends at -2, and 7 / 2 ends at 4.
    if (twice > den || (twice == den && q % 2 != 0)) {
        ++q;
    }
    return q;
}

} // namespace

std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den) {
    return static_cast<std::int64_t>(RoundWide(num, den));
}

std::int64_t ProgressPercent(std::int64_t hit, std::int64_t start, std::int64_t end,
                             bool backward) {
    if (end == start) {
        return -1;
    }
    const std::int64_t done = backward ? start - hit : hit - start;
    const std::int64_t whole = backward ? start - end : end - start;
    return static_cast<std::int64_t>(RoundWide(Wide{done} * 100, whole));
}

std::int64_t EstimateMinutes(std::int64_t done, std::int64_t ahead, std::int64_t elapsed) {
    // v = elapsed * 100 / p / 60000 with p = done / ahead * 100, or p = 100.
    Wide num = elapsed;
    Wide den = 60000;
    if (ahead != 0 && done > 5) {
        num *= ahead;
        den *= done;
    }
    // Past 60 minutes the result is capped instead of rounded.
    if (num > 60 * den) {
        return 60;
    }
    return static_cast<std::int64_t>(RoundWide(num, den));
}

TPromptPlace PromptPlace(int lineTop, int screenWidth, int screenHeight) {
    TPromptPlace place;
    place.X = screenWidth / 6;
    place.Y = lineTop > screenHeight / 2 ? screenHeight / 6 : screenHeight * 4 / 6;
    return place;
}
