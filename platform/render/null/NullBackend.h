#pragma once
// The headless backend: no window, no GPU. It draws nothing; RenderSystem counts its frames from
// the same plan the GL backend would draw.

#include "platform/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    // The window it stands in for has this size, so window-to-canvas mapping works headless.
    NullBackend(int width, int height) : width_(width), height_(height) {}
    bool drawsFrames() const override { return false; }
    void Draw(const FramePlan&, const std::vector<std::function<void()>>&) override {}
    void windowSize(int& w, int& h) const override {
        w = width_;
        h = height_;
    }

private:
    int width_, height_;
};

}  // namespace engine
