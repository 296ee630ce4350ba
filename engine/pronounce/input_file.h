// Whole files read for the lexicons.
#ifndef NLP_IT_ENGINE_INPUT_FILE_H
#define NLP_IT_ENGINE_INPUT_FILE_H

#include <cstdio>
#include <string>

namespace engine {

// The bytes of a regular file or a pipe. A directory, a device, a file that cannot be opened or whose read
// fails is an EngineError(kExitInput) "cannot read <what>PATH: <why>".
std::string readInputFile(const std::string& path, const std::string& what = "");

// The rest of an open stream (standard input); `name` stands for it in the message when reading fails.
std::string readStream(std::FILE* in, const std::string& name);

}  // namespace engine

#endif  // NLP_IT_ENGINE_INPUT_FILE_H
