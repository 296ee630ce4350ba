// Where nlp-it looks for the module when no --module is given.
#ifndef NLP_IT_COMMAND_MODULE_PATH_H
#define NLP_IT_COMMAND_MODULE_PATH_H

#include <string>
#include <vector>

namespace engine {

// For the command the build made, the module of that build only; for any other (an installed
// PREFIX/bin/nlp-it), PREFIX/lib and then the configured install library directory. No other folder is
// searched.
std::vector<std::string> defaultModulePaths();

}  // namespace engine

#endif  // NLP_IT_COMMAND_MODULE_PATH_H
