#pragma once

#include <cstdint>

class THost;

// The percentage a long run shows in the progress panel while it walks positions 0 .. n. A run
// shows a value whenever it differs from the one shown last; the next position at which that
// can happen is known in advance, so a loop at memory speed only compares with Threshold().
class TProgressSteps {
public:
    enum class TRule {
        Floor, // i * 100 div n
        Round, // i / n * 100 rounded to the nearest integer, halves up
    };

    // shown: the value taken as shown already (-1: none, so the first value is shown).
    TProgressSteps(THost& host, std::int64_t n, int shown, TRule rule = TRule::Floor);

    // Switches the rule for the positions from from on (a run of several phases).
    void SetRule(TRule rule, std::int64_t from);
    // The smallest position whose value would be shown next.
    std::int64_t Threshold() const { return Next; }
    // Position i was reached after a step of its own: shows its value when it is new.
    void Sample(std::int64_t i);
    // Every position up to i was reached one by one: shows, in order, each new value they take.
    void Pass(std::int64_t i);
    int Shown() const { return LastShown; }
    // Empties the panel.
    void Clear();

private:
    int ValueAt(std::int64_t i) const;
    // The first position from Floor on whose value is at least v.
    std::int64_t FirstWith(int v) const;
    void Show(int value, std::int64_t at);

    THost& Host;
    std::int64_t N;
    TRule Rule;
    int LastShown;
    std::int64_t Start = 0;
    std::int64_t Next = 0;
};
