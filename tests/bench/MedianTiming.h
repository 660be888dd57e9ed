// The benchmarks' clock: the median time of one call over rounds of many calls.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

// In microseconds per call. The first call is not counted: it loads and starts what later calls
// find ready.
inline double MedianMicroseconds(int Rounds, int Calls, const std::function<void()>& Call) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Call();
    std::vector<double> perCall;
    for (int round = 0; round < Rounds; ++round) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < Calls; ++i) {
            Call();
        }
        QueryPerformanceCounter(&end);
        perCall.push_back((end.QuadPart - start.QuadPart) * 1e6 / frequency.QuadPart / Calls);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}
