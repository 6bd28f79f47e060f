#pragma once
// What the fuzz targets share: a quiet log (no stderr: millions of warnings would be the whole run)
// and a check that stops the run the way a sanitizer would, so a broken promise counts as a finding.

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace fuzzsupport {

inline void Quiet() {
    engine::Log::SetStderrEnabled(false);
}

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
