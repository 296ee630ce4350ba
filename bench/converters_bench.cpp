// The number converters against ICU's rule-based spellout for Italian, on the same pseudo-random numbers,
// in one binary so that one run gives both sides under the same machine load.
//
// Each iteration converts every number of a set once, into an output string that is reused (emptied
// before each number), as a host does when it speaks one number after another.
#include <benchmark/benchmark.h>
#include <unicode/fieldpos.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench_support.h"
#include "ratio_reporter.h"
#include "utils_host.h"

namespace {

// With a million numbers per iteration, the milliseconds reported for an iteration read directly
// as nanoseconds per number: 250 ms is 250 ns each.
constexpr size_t kNumbers = 1000000;
constexpr uint64_t kSeed = 20240611;

// `name` ends up as the suffix of the registered benchmark names and again in the ratio table, so
// both places must build it alike.
struct Range {
    const char* name;
    uint64_t limit;
    bench::NumberSet set;
};

// Lives in main for the whole run. The registered benchmarks hold raw pointers to the formatters
// and to elements of `ranges`, so none of these may be moved or replaced after registration.
struct Context {
    HConverter* registry = nullptr;
    std::unique_ptr<icu::RuleBasedNumberFormat> icuCardinal;
    std::unique_ptr<icu::RuleBasedNumberFormat> icuOrdinal;
    Range ranges[2] = {{"1e12", 1000000000000ull, {}}, {"1e4", 10000ull, {}}};
};

// Set at the start of main; the probes and our two timed functions read it without a null check.
Context* ctx = nullptr;

// Our converters, called as a host calls them: by name through the registry.
void ourConverter(benchmark::State& state, const char* name, const Range* range) {
    CStr* out = CStrCreate(256);
    const auto& texts = range->set.texts;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const char* text : texts) {
            CStrErase(out, 0);
            HConverter_run(ctx->registry, name, text, out);
            // The sum runs over all iterations, so the counter below divides by iterations times
            // set size. It also gives the loop a result that DoNotOptimize can keep alive.
            bytes += static_cast<size_t>(CStrLength(out));
        }
        // Makes the compiler treat the text written to memory as observed, so the writes cannot be
        // dropped as dead stores.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bytes);
    // One item is one number, so the library's items per second are numbers per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
    state.counters["out_bytes_per_number"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * texts.size());
    CStrDestroy(out);
}

// The say-as hook with the default separators, kind "cardinal".
void ourSayAsCardinal(benchmark::State& state, const Range* range) {
    CStr* out = CStrCreate(256);
    const auto& texts = range->set.texts;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const char* text : texts) {
            CStrErase(out, 0);
            // Apart from this call the loop matches ourConverter, which keeps the two figures
            // comparable.
            HConverter_sayAs(ctx->registry, text, out, "cardinal", nullptr, nullptr);
            bytes += static_cast<size_t>(CStrLength(out));
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
    state.counters["out_bytes_per_number"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * texts.size());
    CStrDestroy(out);
}

// ICU gets the numbers as integers, its own input: no digit text to read.
void icuSpellout(benchmark::State& state, icu::RuleBasedNumberFormat* fmt, const Range* range) {
    icu::UnicodeString out;
    icu::FieldPosition pos;
    const auto& values = range->set.values;
    size_t units = 0;
    for (auto _ : state) {
        for (uint64_t v : values) {
            // ICU's format appends to its output, so without this the string would grow with every
            // number. Truncating empties it before the next one.
            out.truncate(0);
            // Renewed for each number because ICU functions do nothing when handed a status that
            // already holds a failure.
            UErrorCode status = U_ZERO_ERROR;
            // The cast loses nothing: the larger range stops below 1e12, far inside int64_t.
            fmt->format(static_cast<int64_t>(v), out, pos, status);
            units += static_cast<size_t>(out.length());
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(units);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
    // These are UTF-16 code units, with ICU's soft hyphens still counted, so the figure is not on
    // the same scale as out_bytes_per_number.
    state.counters["out_units_per_number"] =
        static_cast<double>(units) / static_cast<double>(state.iterations() * values.size());
}

std::string ours(const char* name, const char* text) {
    CStr* out = CStrCreate(256);
    HConverter_run(ctx->registry, name, text, out);
    // The text is copied into a string of its own before the buffer it came from is destroyed.
    std::string s = CStrStr(out);
    CStrDestroy(out);
    return s;
}

std::string oursSayAs(const char* text) {
    CStr* out = CStrCreate(256);
    HConverter_sayAs(ctx->registry, text, out, "cardinal", nullptr, nullptr);
    std::string s = CStrStr(out);
    CStrDestroy(out);
    return s;
}

std::string icuText(icu::RuleBasedNumberFormat* fmt, int64_t v) {
    icu::UnicodeString out;
    icu::FieldPosition pos;
    UErrorCode status = U_ZERO_ERROR;
    fmt->format(v, out, pos, status);
    // Only the probes strip them, to compare with plain spellings; the timed loop leaves ICU's
    // output as it comes.
    out.findAndReplace(icu::UnicodeString(u'\u00AD'),
                       icu::UnicodeString());  // ICU marks syllables with soft hyphens
    std::string s;
    out.toUTF8String(s);
    return s;
}

// Both sides must speak before their speed means anything.
bool sidesWork() {
    // The initializers below run all six conversions, so the registry and both formatters must
    // exist before sidesWork is called.
    struct Probe {
        std::string got;
        const char* want;
        const char* what;
    } probes[] = {
        {ours("xn", "21"), "ventuno", "xn 21"},
        {ours("xord", "21"), "ventunesimo", "xord 21"},
        {ours("xnd", "21"), "due uno", "xnd 21"},
        {oursSayAs("-21"), "meno ventuno", "say-as cardinal -21"},
        {icuText(ctx->icuCardinal.get(), 21), "ventuno", "ICU cardinal 21"},
        {icuText(ctx->icuOrdinal.get(), 21), "ventunesimo", "ICU ordinal 21"},
    };
    // Collected rather than returned at the first mismatch, so one run reports every side that
    // fails.
    bool ok = true;
    for (const auto& p : probes) {
        if (p.got != p.want) {
            std::fprintf(stderr, "converters_bench: %s gave \"%s\", expected \"%s\"\n", p.what, p.got.c_str(),
                         p.want);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// Exits with 1 for unknown arguments and 2 when a side cannot be set up or fails its probe.
// Initialize goes first because it takes the library's own flags out of argv.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Context context;
    ctx = &context;
    context.registry = IT_createConverter("it-IT");
    if (context.registry == nullptr) {
        std::fprintf(stderr, "converters_bench: IT_createConverter gave no registry\n");
        return 2;
    }
    // One status passes through all the ICU set-up calls, so a failure in an earlier one is still
    // there for the single check at the end.
    UErrorCode status = U_ZERO_ERROR;
    context.icuCardinal =
        std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("it"), status);
    context.icuOrdinal =
        std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("it"), status);
    // Both formatters load the same spellout rules; this default rule set is what makes the second
    // one speak ordinals, "ventunesimo" for 21 instead of "ventuno".
    if (U_SUCCESS(status)) context.icuOrdinal->setDefaultRuleSet("%spellout-ordinal-masculine", status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "converters_bench: ICU spellout for Italian: %s\n", u_errorName(status));
        return 2;
    }
    if (!sidesWork()) return 2;

    // Filled by reference, before registration and timing, so that generating the numbers is not
    // part of any figure.
    for (auto& r : context.ranges) r.set = bench::makeNumbers(r.limit, kNumbers, kSeed);

    for (const auto& r : context.ranges) {
        const Range* range = &r;
        std::string suffix = std::string("/") + r.name;
        for (const char* name : {"xn", "xord", "xnd"}) {
            // Gives names such as "converters/xn/1e12". The library copies the name, so the
            // temporary string may go; `name` and `range` are kept as pointers and must outlive
            // the run.
            benchmark::RegisterBenchmark(("converters/" + std::string(name) + suffix).c_str(), ourConverter,
                                         name, range)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("converters/sayas_cardinal" + suffix).c_str(), ourSayAsCardinal, range)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("converters/icu_cardinal" + suffix).c_str(), icuSpellout,
                                     context.icuCardinal.get(), range)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("converters/icu_ordinal" + suffix).c_str(), icuSpellout,
                                     context.icuOrdinal.get(), range)
            ->Unit(benchmark::kMillisecond);
    }

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<bench::Ratio> ratios;
    // The names must repeat the registered ones exactly, since the reporter looks times up by name
    // and leaves out a row whose side it cannot find.
    for (const auto& r : context.ranges) {
        const std::string at = std::string("/") + r.name;
        const std::string icuCardinal = "converters/icu_cardinal" + at;
        const std::string icuOrdinal = "converters/icu_ordinal" + at;
        // ICU is the numerator, so a ratio above 1 means our converter is faster: 300 ms against
        // 100 ms prints 3.00x.
        ratios.push_back(
            {"ICU cardinal / \"xn\" on " + std::string(r.name), icuCardinal, "converters/xn" + at});
        ratios.push_back(
            {"ICU ordinal / \"xord\" on " + std::string(r.name), icuOrdinal, "converters/xord" + at});
        ratios.push_back({"ICU cardinal / say-as cardinal on " + std::string(r.name), icuCardinal,
                          "converters/sayas_cardinal" + at});
    }
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    // Deleted only after the last benchmark has run, as the timed functions reach the registry
    // through ctx.
    HConverter_delete(context.registry);
    return 0;
}
