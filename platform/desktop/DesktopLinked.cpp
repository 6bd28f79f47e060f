// Linked into programs that carry the desktop code themselves (the tests, the benchmarks): their
// services are registered before main, so the engine never looks for the module beside them.

#include "platform/desktop/DesktopRegistration.h"

namespace {

[[maybe_unused]] const bool registered = (engine::RegisterDesktopBackends(), true);

}  // namespace
