#pragma once
// A back end that draws prepared frames: OpenGL in a window, or the null one that only counts.
#include <memory>
#include <string>

#include "render/DrawList2D.h"
#include "content/Mesh.h"
#include "render/FramePlan.h"

namespace dl {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame, then the UI list on top of it.
    virtual void draw(const FramePlan& plan, const DrawList2D& ui) = 0;
    // Writes the last drawn frame (UI included) as a PNG; false with error set when it cannot.
    virtual bool save_screenshot(const std::string& file, std::string& error) = 0;
    // Hands a mesh to the device ahead of its first draw (a scene still loading).
    virtual void upload(const std::shared_ptr<const Mesh>& /*mesh*/) {}
};

// Keeps the last plan's counts; draws nothing.
class NullRenderer final : public Renderer {
public:
    void draw(const FramePlan& plan, const DrawList2D& ui) override;
    bool save_screenshot(const std::string& file, std::string& error) override;

    const FrameStats& last_stats() const { return last_; }
    long long frames_drawn() const { return frames_; }

private:
    FrameStats last_;
    long long frames_ = 0;
};

}  // namespace dl
