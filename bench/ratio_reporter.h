// The ratios a benchmark binary exists for, printed at the end of its run: each side's CPU time per
// iteration (the median of the repetitions when there are several), so one run gives the comparison
// without a report script.
#ifndef NLP_IT_BENCH_RATIO_REPORTER_H
#define NLP_IT_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// One ratio: `numerator`'s time over `denominator`'s, both benchmark names as registered.
struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, as the library's own console output does.
    RatioReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // A Markdown table of the ratios whose two sides ran, with the machine's load average.
    void printRatios(const std::vector<Ratio>& ratios) const;

  private:
    struct Seconds {
        double cpu = 0;
        bool median = false;
    };
    std::map<std::string, Seconds> seconds_;
};

}  // namespace bench

#endif  // NLP_IT_BENCH_RATIO_REPORTER_H
