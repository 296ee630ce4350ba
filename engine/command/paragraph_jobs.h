// Plain text on several threads: the input is cut at blank lines, where a sentence always ends, each
// paragraph run through the front end on a thread of its own, and the outputs joined in input order into
// the bytes one stream would have printed (the tree's sentence numbers and the JSON document's commas
// follow on from the paragraphs before).
#ifndef NLP_IT_ENGINE_COMMAND_PARAGRAPH_JOBS_H
#define NLP_IT_ENGINE_COMMAND_PARAGRAPH_JOBS_H

#include <cstddef>
#include <string>

#include "input_reader.h"
#include "nlp_it/frontend.h"
#include "standard_output.h"

namespace engine {

// `format` names nlp-it's output format (output_name). Throws EngineError as a stream would.
// `jobBytes`: the most one job holds; a longer paragraph runs in one stream between the jobs.
void runParagraphJobs(nlp_it_frontend* frontend, const nlp_it_format& format, int jobs, std::size_t jobBytes,
                      InputReader& input, StandardOutput& out);

// The end of the first blank line at or after `from` in `text` (after the white space run that holds two
// line feeds), or npos; a run that reaches the end of `text` does not count, since more white space may
// follow.
std::size_t paragraphCut(std::string_view text, std::size_t from);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_PARAGRAPH_JOBS_H
