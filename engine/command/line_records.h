// --lines: every input line is one record and gives exactly one output line, in input order, whatever the
// number of threads. Records are read, phonemized and printed in batches, so memory is bounded by the
// batches in flight, not by the input.
#ifndef NLP_IT_ENGINE_COMMAND_LINE_RECORDS_H
#define NLP_IT_ENGINE_COMMAND_LINE_RECORDS_H

#include "cli.h"
#include "input_reader.h"
#include "nlp_it/frontend.h"
#include "standard_output.h"

namespace engine {

// Throws EngineError for a line of malformed UTF-8 (without --skip-bad) after printing the records before
// it, and for output that cannot be written.
void runLineRecords(nlp_it_frontend* frontend, const nlp_it_format& format, const Options& options,
                    InputReader& input, StandardOutput& out);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_LINE_RECORDS_H
