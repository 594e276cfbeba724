#pragma once
// The skater's "report-skater" lines of a scripted run: its fixed steps,
// pose hash, position in whole units, state, the clip it plays and speed.

#include "support/ProgramRun.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

struct SkaterReport
{
    long steps = -1;
    uint64_t hash = 0;
    float x = 0, y = 0, z = 0;
    std::string state;
    std::string clip;
    float speed = 0; // units a second
};

inline std::vector<SkaterReport> skaterReports(const std::string& output)
{
    std::vector<SkaterReport> reports;
    for (const std::string& line : LinesStarting(output, "skate: skater ")) {
        SkaterReport report;
        char state[16] = {}, clip[128] = {};
        if (std::sscanf(line.c_str(), "skate: skater %ld %" SCNx64 " at %f %f %f %15s %127s speed %f", &report.steps,
                        &report.hash, &report.x, &report.y, &report.z, state, clip, &report.speed) == 8) {
            report.state = state;
            report.clip = clip;
            reports.push_back(report);
        }
    }
    return reports;
}

} // namespace e2e
