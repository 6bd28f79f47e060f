#pragma once
// The GLSL programs of the GL backend and the function that builds them: the world program (lit or
// unlit instanced meshes, sprites, billboards and ribbons), the full-screen backdrop gradient, and
// the interface's 2D canvas. One set of sources serves desktop GL 3.3 core and OpenGL ES 3.0: only
// the first lines differ (the version, and for ES the default precisions), which BuildProgram
// puts in front.

#include <epoxy/gl.h>

#include <string>

#include "platform/render/GlProfile.h"

namespace engine::gl {

// The world program's three forms: lit per vertex for textured surfaces, the same for untextured
// ones (one colour to the fragment stage), and lit per pixel (RenderSystem::SetPerPixelLighting).
enum class WorldShading { Textured, Flat, PerPixel };
std::string WorldVertexSource(WorldShading shading);
std::string WorldFragmentSource(WorldShading shading);

extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kCopyFragment;  // with kBackgroundVertex
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// The lines every stage of the profile starts with.
std::string ShaderHeader(GlProfile profile);

// Compiles and links a program from sources without their header; 0 (and `error` filled) on
// failure. Where the driver gives out program binaries, the linked program is kept in the build
// cache under `name` and read back from there by later starts.
GLuint BuildProgram(GlProfile profile, const std::string& name, const std::string& vertex,
                    const std::string& fragment, std::string& error);

}  // namespace engine::gl
