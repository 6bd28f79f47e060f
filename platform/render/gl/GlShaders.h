#pragma once
// The GLSL programs of the GL backend and the function that builds them: the world program (lit or
// unlit instanced meshes, sprites, billboards and ribbons), the full-screen backdrop gradient, and
// the interface's 2D canvas.

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// The world program's three forms: lit per vertex for textured surfaces, the same for untextured
// ones (one colour to the fragment stage), and lit per pixel (RenderSystem::SetPerPixelLighting).
enum class WorldShading { Textured, Flat, PerPixel };
std::string WorldVertexSource(WorldShading shading);
std::string WorldFragmentSource(WorldShading shading);

extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Compiles and links a program; 0 (and `error` filled) on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace engine::gl
