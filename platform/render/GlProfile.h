#pragma once
// Which OpenGL the GL backend asks for. Desktop GL 3.3 core is the default on a computer; OpenGL
// ES 3.0 is what a phone and a browser (WebGL 2) speak, and the same renderer draws on both.

namespace engine {

enum class GlProfile { Desktop, Es };

// "OpenGL 3.3 core" or "OpenGL ES 3.0": how messages name what was asked for.
inline const char* GlProfileName(GlProfile p) {
    return p == GlProfile::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

}  // namespace engine
