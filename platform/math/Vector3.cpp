/*
 * Formats through a fixed stack buffer; snprintf cuts text beyond 95 characters.
 */
#include "platform/math/Vector3.h"

#include <cstdio>

namespace engine {

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

}  // namespace engine
