/*
 * Names the advert kinds and looks up a network's behaviour for one, with the default behaviour
 * where none is set.
 */
#include "platform/services/AdNetworkConfig.h"

namespace engine {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdKind::AppOpen:
            return "app_open";
    }
    return "?";
}

AdKindBehaviour AdNetworkBehaviour::Get(AdKind kind) const {
    // A plain kinds[kind] would insert an entry, which a const method cannot do.
    auto it = kinds.find(kind);
    return it == kinds.end() ? AdKindBehaviour{} : it->second;
}

}  // namespace engine
