/*
 * Shows results on the console as usual while keeping one CPU time per benchmark name, then
 * divides pairs of those times into a table. The library calls ReportRuns as results arrive, so
 * printRatios has figures only after the run given this reporter has ended.
 */
#include "ratio_reporter.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace bench {

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.error_occurred) continue;
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        if (r.run_type == Run::RT_Aggregate && !median) continue;
        Seconds& s = seconds_[r.run_name.str()];
        // A single run's time stands until the median of the repetitions comes.
        if (s.median && !median) continue;
        // The adjusted time is per iteration in the benchmark's own unit; dividing by the
        // multiplier gives seconds, 250 ms / 1000 = 0.25, so benchmarks with different units can
        // be compared.
        s.cpu = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        s.median = median;
    }
}

void RatioReporter::printRatios(const std::vector<Ratio>& ratios) const {
    // Stays "unknown" where /proc/loadavg cannot be read; otherwise the first field, the
    // one-minute average, replaces it.
    std::string load = "unknown";
    std::ifstream("/proc/loadavg") >> load;
    std::printf("\nRatios of CPU time per iteration (medians when repeated); load average %s at the end:\n\n",
                load.c_str());
    std::printf("| ratio | numerator ms | denominator ms | ratio |\n|---|---|---|---|\n");
    for (const Ratio& ratio : ratios) {
        const auto n = seconds_.find(ratio.numerator);
        const auto d = seconds_.find(ratio.denominator);
        if (n == seconds_.end() || d == seconds_.end() || d->second.cpu <= 0) continue;
        std::printf("| %s | %.3f | %.3f | %.2fx |\n", ratio.label.c_str(), n->second.cpu * 1e3,
                    d->second.cpu * 1e3, n->second.cpu / d->second.cpu);
    }
}

}  // namespace bench
