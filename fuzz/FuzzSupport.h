#pragma once
// What the fuzz targets share: a quiet log (no stderr: millions of warnings would be the whole run),
// set before the first input, and a check that stops the run the way a sanitizer would, so a broken
// promise counts as a finding. Each target includes this once, in its one source file.

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace fuzzsupport {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}
