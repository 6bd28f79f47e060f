#pragma once
// The GLSL programs of the GL backend and the function that builds them: the world program (lit or
// unlit instanced meshes, sprites, billboards and ribbons), the full-screen backdrop gradient, and
// the interface's 2D canvas.

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The per-pixel form of the world's shading (RenderSystem::SetPerPixelLighting).
extern const char* const kWorldPixelVertex;
extern const char* const kWorldPixelFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Compiles and links a program; 0 (and `error` filled) on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace engine::gl
