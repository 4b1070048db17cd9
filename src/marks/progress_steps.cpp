/*
 * Shows a position out of N as a percentage in the host's panel when it changes; FirstWith finds
 * Next, the first position that can change it, again after each Show and SetRule.
 */
#include "marks/progress_steps.h"

#include "platform/host.h"

#include <algorithm>
#include <limits>
#include <string>

TProgressSteps::TProgressSteps(THost& host, std::int64_t n, int shown, TRule rule)
    : Host(host), N(n), Rule(rule), LastShown(shown) {
    // shown -1 asks for FirstWith(0), which is 0 under both rules, so position 0 shows 0%.
    Next = FirstWith(LastShown + 1);
}

void TProgressSteps::SetRule(TRule rule, std::int64_t from) {
    Rule = rule;
    Start = from;
    Next = FirstWith(LastShown + 1);
}

int TProgressSteps::ValueAt(std::int64_t i) const {
    // 64-bit products: i * 100 overflows 32 bits beyond about 20 MiB.
    if (Rule == TRule::Floor) {
        return static_cast<int>(i * 100 / N);
    }
    // Rounds 100*i/N with halves going up: N=200, i=3 gives 800/400 = 2.
    return static_cast<int>((200 * i + N) / (2 * N));
}

std::int64_t TProgressSteps::FirstWith(int v) const {
    if (N <= 0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    std::int64_t first = 0;
    if (Rule == TRule::Floor) {
        // The smallest i with i*100/N >= v: N=250, v=1 gives 349/100 = 3.
        first = (static_cast<std::int64_t>(v) * N + 99) / 100;
    } else if (v > 0) {
        // The smallest i with 200i+N >= 2vN: N=200, v=2 gives 799/200 = 3.
        first = ((2 * static_cast<std::int64_t>(v) - 1) * N + 199) / 200;
    }
    return std::max(first, Start);
}

void TProgressSteps::Show(int value, std::int64_t at) {
    LastShown = value;
    // at+1 keeps Next past at, so the loop in Pass always moves forward.
    Next = std::max(FirstWith(value + 1), at + 1);
    Host.ShowProgress(std::to_string(value) + "%");
    Host.PaintPendingUpdates();
}

void TProgressSteps::Sample(std::int64_t i) {
    if (N <= 0) {
        return;
    }
    const int value = ValueAt(i);
    if (value != LastShown) {
        Show(value, i);
    }
}

void TProgressSteps::Pass(std::int64_t i) {
    while (N > 0 && Next <= i) {
        const std::int64_t at = Next;
        const int value = ValueAt(at);
        if (value != LastShown) {
            Show(value, at);
        } else {
            Next = at + 1;
        }
    }
}

void TProgressSteps::Clear() {
    Host.ShowProgress(std::string());
}
