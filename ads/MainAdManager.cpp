#include "ads/MainAdManager.h"

namespace spindle {

void MainAdManager::OnCreate() {
    _instance.ClaimIfEmpty(this);
}

}  // namespace spindle
