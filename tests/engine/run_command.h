// Runs a command with a given standard input and collects its exit code, standard output and error.
#ifndef NLP_IT_TESTS_RUN_COMMAND_H
#define NLP_IT_TESTS_RUN_COMMAND_H

#include <string>
#include <vector>

struct CommandResult {
    int exitCode;  // 128 + signal when it was killed
    std::string out;
    std::string err;
};

// `stdoutPath`, when given, receives standard output instead (e.g. /dev/full).
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& stdoutPath = "");

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

#endif  // NLP_IT_TESTS_RUN_COMMAND_H
