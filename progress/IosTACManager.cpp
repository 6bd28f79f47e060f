/*
 * Gives AndroidTACManager a constant up-time of 0, at construction and afterwards.
 */
#include "progress/IosTACManager.h"

namespace spindle {

IosTACManager::IosTACManager() : AndroidTACManager(0) {}

int64_t IosTACManager::UpdateSystem() {
    return 0;
}

}  // namespace spindle
