#pragma once
// Times our way of doing a frame of work and a peer library's way of doing the same, one after the
// other in every iteration so that both meet the same machine, and reports the median of each
// (`ours_<unit>`, `<peer>_<unit>`) and `ratio`, ours over the peer's (lower is better). Medians,
// because a shared machine adds outliers to either side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

template <class Ours, class Peer>
void RunSideBySide(benchmark::State& state, const std::string& peer, const std::string& unit,
                   double perSecond, Ours&& ours, Peer&& theirs) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursTimes, peerTimes;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        theirs();
        const Clock::time_point end = Clock::now();
        oursTimes.push_back(std::chrono::duration<double>(middle - start).count());
        peerTimes.push_back(std::chrono::duration<double>(end - middle).count());
    }
    auto median = [](std::vector<double>& times) {
        if (times.empty()) return 0.0;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    };
    const double a = median(oursTimes), b = median(peerTimes);
    state.counters["ours_" + unit] = a * perSecond;
    state.counters[peer + "_" + unit] = b * perSecond;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}
