#pragma once
// Runs a program under xvfb-run, a virtual X server, for the tests that take pictures of the game.

#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace testsupport {

// Where xvfb-run is on the PATH, or empty when it is not installed (the picture tests skip then).
std::string FindXvfbRun();

// Runs `program` with `args` under the xvfb-run at `xvfb` on a screen such as "1280x1024x24", in
// `workDir`, with the extra environment entries `env` ("NAME=value").
ProcessResult RunUnderXvfb(const std::string& xvfb, const std::string& screen, const std::string& program,
                           const std::vector<std::string>& args, const std::string& workDir,
                           std::vector<std::string> env = {});

// Runs this test binary again under xvfb-run with only the tests of `filter` ("Worker.*"), which
// find their picture directory `dir` in the environment variable `dirVariable` (they skip
// without it). Their pictures are copied to $SC_KEEP_PICTURES when it is set, to look at.
ProcessResult RunWorkerUnderXvfb(const std::string& xvfb, const std::string& filter,
                                 const std::string& dirVariable, const std::string& dir);

}  // namespace testsupport
