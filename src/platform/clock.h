#pragma once

#include <chrono>
#include <cstdint>

// Millisecond ticks for time estimates; tests give their own readings.
class TClock {
public:
    virtual ~TClock() = default;
    virtual std::int64_t TickCount() = 0;
};

class TSteadyClock : public TClock {
public:
    std::int64_t TickCount() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
