#pragma once
// Runs a program to its end and collects its exit code and output; for scenario tests that drive
// the real binary.

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when the program could not be started or died on a signal
    std::string out;
    std::string err;
};

// Runs `program` with `args` in `workDir` (the current directory when empty), with extra
// environment entries "NAME=value" added to the inherited ones.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir = "", const std::vector<std::string>& env = {});

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// How often `fragment` stands in `text` (overlapping places counted).
size_t Count(const std::string& text, const std::string& fragment);

}  // namespace testsupport
