#pragma once
// A finish-line sensor that only notes trigger contacts in the log ("This is a").

#include "platform/core/Component.h"

namespace spindle {

class FinisherManager : public engine::ComponentT<FinisherManager> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace spindle
