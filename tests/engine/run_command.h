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

// `stdoutPath`, when given, receives standard output instead (e.g. /dev/full). `addressSpace`, when not 0,
// is the command's address-space limit in bytes (RLIMIT_AS): memory beyond it cannot be had.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& stdoutPath = "", unsigned long addressSpace = 0);

// Whether an address-space limit means anything for the commands the tests run: the sanitizers reserve
// terabytes of shadow memory up front.
bool addressSpaceLimitsWork();

// A path in this test process's own scratch directory (removed at exit): tests of several build trees
// run at the same time.
std::string uniqueTempPath(const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// The Italian fortunes (Debian's fortunes-it): the paths of its collections in name order, none when it is
// not installed, and their texts joined.
std::vector<std::string> fortuneFiles();
std::string fortunesText();

#endif  // NLP_IT_TESTS_RUN_COMMAND_H
