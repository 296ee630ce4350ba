// nlp-it's text path on arbitrary bytes: the first byte picks the output format, the typographic mapping and
// whether host memory runs out, the rest is the input. Malformed UTF-8 is refused with a reason; anything
// else runs through the module, and the host's blocks all come back.
#include <cstdint>

#include "support/check.h"
#include "support/engine_driver.h"
#include "utils_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const auto format = static_cast<fuzz::EngineFormat>(options % 4);
    // With bit 3 set the second byte says at which host allocation memory runs out.
    const bool failing = (data[0] & 8) != 0 && size >= 2;
    const long failAt = failing ? data[1] * 4L : -1;
    const size_t skip = failing ? 2 : 1;
    const std::string_view input(reinterpret_cast<const char*>(data + skip), size - skip);
    const bool raw = (options & 4) != 0;
    fuzz::runEngine(NLP_IT_MODULE_PATH, "", false, format, raw);  // loads the module before the count
    const size_t baseline = utils_live_blocks();
    fuzz::EngineRun run = fuzz::runEngine(NLP_IT_MODULE_PATH, input, false, format, raw, failAt);
    FUZZ_CHECK(!run.rejected || !run.message.empty(), "refused without a reason");
    FUZZ_CHECK(utils_live_blocks() == baseline, "leaked %zu blocks", utils_live_blocks() - baseline);
    return 0;
}
