// The display's frame rate, which the machine's schedule keeps and the
// play controls steer by.
#pragma once
#include <cstdint>

// One display frame of mode 13h, 70.086 Hz, in nanoseconds is
// 1e12 / 70086; frame k starts at the epoch plus k frames.
constexpr uint64_t RetraceRateMilliHz = 70086;
