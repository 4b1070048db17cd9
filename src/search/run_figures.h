#pragma once

#include <cstdint>

// The figures a replace or find-and-mark run shows while it works, computed exactly: quotients
// are rounded to the nearest integer, halves to the even neighbour.

// num / den rounded that way; den must not be 0.
std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den);

// The percentage of a run from start to end that lies behind hit: (hit - start) / (end - start)
// forward, (start - hit) / (start - end) backward, times 100; -1 when end equals start (no
// percentage can be shown).
std::int64_t ProgressPercent(std::int64_t hit, std::int64_t start, std::int64_t end, bool backward);

// The projected minutes of a replace run that found ahead hits when it counted, is done hits
// past that count and has taken elapsed milliseconds since: elapsed scaled by ahead / done when
// done is above 5 (the first hits say too little), otherwise elapsed itself; 60 stands for
// "several hours".
std::int64_t EstimateMinutes(std::int64_t done, std::int64_t ahead, std::int64_t elapsed);

// Where the question about a hit goes so that it never covers the hit's line: a sixth of the
// screen from the left, and from the top a sixth when the line lies in the lower half,
// four sixths otherwise.
struct TPromptPlace {
    int X = -1;
    int Y = -1;
};
TPromptPlace PromptPlace(int lineTop, int screenWidth, int screenHeight);
