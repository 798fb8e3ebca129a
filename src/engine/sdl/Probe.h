/*
 * Gathers named timings per frame and prints a summary to stderr when the process-wide instance is
 * destroyed. A ProbeT adds the lifetime of its scope to the current frame's totals, and endFrame
 * closes that frame. Time recorded after the last endFrame is not reported. Nothing is locked, so
 * timings and frame ends belong on one thread.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <algorithm>
struct Probe {
    std::map<std::string, double> cur; std::map<std::string, long long> curN;
    std::vector<std::map<std::string, double>> frames; std::vector<std::map<std::string, long long>> framesN;
    long long area = 0, regions = 0; std::vector<long long> areas, regs;
    void endFrame() { frames.push_back(cur); framesN.push_back(curN); areas.push_back(area); regs.push_back(regions); cur.clear(); curN.clear(); area = regions = 0; }
    ~Probe() { std::size_t N = std::min<std::size_t>(240, frames.size()); if (!N) return; std::size_t b = frames.size() - N;
        std::map<std::string, double> s; std::map<std::string, double> sn; double a = 0, rg = 0;
        std::vector<double> tot;
        /* The sums are taken before draw and present are looked up, because operator[] adds a
           missing key as 0; such zeros then show only in the per-frame lines. */
        for (std::size_t i = b; i < frames.size(); ++i) { for (auto& [k, v] : frames[i]) s[k] += v; for (auto& [k, v] : framesN[i]) sn[k] += v; a += areas[i]; rg += regs[i]; tot.push_back(frames[i]["draw"] + frames[i]["present"]); }
        std::sort(tot.begin(), tot.end());
        /* With 240 frames the sorted indexes are 120, 216 and 237; integer division keeps them
           below N even for one frame. */
        std::fprintf(stderr, "PROBE last %zu frames: regions/f=%.2f area/f=%.0f  draw+present median %.0f p90 %.0f p99 %.0f\n", N, rg / N, a / N, tot[N/2], tot[N*9/10], tot[N*99/100]);
        if (getenv("PROBE_FRAMES")) for (std::size_t i = b; i < frames.size(); ++i) { std::fprintf(stderr, "F%zu reg=%lld area=%lld", i-b, regs[i], areas[i]); for (auto& [k, v] : frames[i]) std::fprintf(stderr, " %s=%.0f", k.c_str(), v); std::fprintf(stderr, "\n"); }
        for (auto& [k, v] : s) std::fprintf(stderr, "PROBE %-12s %8.1f us/frame  n/f=%.1f\n", k.c_str(), v / N, sn[k] / N); }
    static Probe& get() { static Probe p; return p; }
};
struct ProbeT { const char* k; std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    ProbeT(const char* k) : k(k) {}
    ~ProbeT() { Probe::get().cur[k] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count(); Probe::get().curN[k]++; } };
