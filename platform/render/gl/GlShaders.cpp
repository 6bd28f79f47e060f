#include "platform/render/gl/GlShaders.h"

#include <cstring>
#include <vector>

#include "platform/core/BuildCache.h"

namespace engine::gl {

namespace {

// What every world vertex stage takes: the mesh's attributes, the instance's (4..7 model matrix
// columns, 8 colour, 9 texture rectangle) and the camera; and the normal turned into the world.
const char* const kWorldInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_uvRect;
uniform mat4 u_viewProj;
// The inverse transpose keeps normals right under uneven scales: the cofactor matrix is the same
// up to the determinant, whose sign is kept (the caller normalises). A flattened object keeps its
// own normal.
vec3 WorldNormal(mat4 model, vec3 normal) {
    mat3 m = mat3(model);
    vec3 c0 = cross(m[1], m[2]);
    float det = dot(m[0], c0);
    return abs(det) > 1e-12 ? mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * (normal * sign(det))
                            : m * normal;
}
)";

// Candy shading: half-Lambert wrap (soft, never black), a small highlight, and a rim light that
// brightens silhouettes against the backdrop. `n` and `v` (toward the camera) are unit length.
const char* const kCandyLight = R"(
uniform bool u_lit;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;  // toward the light, unit length
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_rimColor;
uniform float u_rimStrength;
uniform float u_rimPower;
uniform float u_specular;
struct Candy {
    float diffuse;
    float highlight;
    float rim;
};
Candy CandyLight(vec3 n, vec3 v) {
    float wrap = dot(n, u_lightDir) * 0.5 + 0.5;
    vec3 h = normalize(u_lightDir + v);
    // The highlight's power of 32 by squaring: a software rasteriser pays dearly for pow().
    float s = max(dot(n, h), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    return Candy(wrap * wrap, s * u_specular, pow(1.0 - max(dot(n, v), 0.0), u_rimPower) * u_rimStrength);
}
)";

// The texture and the round dot of untextured particles, on top of the colour.
const char* const kSurface = R"(
uniform bool u_hasTexture;
uniform bool u_alphaOnly;
uniform bool u_round;
uniform sampler2D u_texture;
vec4 Surface(vec4 color, vec2 uv) {
    vec4 tex = vec4(1.0);
    if (u_hasTexture) {
        tex = texture(u_texture, uv);
        if (u_alphaOnly) tex = vec4(1.0, 1.0, 1.0, tex.a);
    }
    vec4 base = color * tex;
    // Untextured particles are soft round dots rather than squares.
    if (u_round) base.a *= 1.0 - smoothstep(0.3, 0.5, length(uv - vec2(0.5)));
    return base;
}
)";

// Shading per pixel: the high-quality form.
const char* const kPixelVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = WorldNormal(i_model, a_normal);
    v_uv = i_uvRect.xy + a_uv * i_uvRect.zw;
    v_color = a_color * i_color;
    gl_Position = u_viewProj * world;
}
)";
const char* const kPixelFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec4 base = Surface(v_color, v_uv);
    if (!u_lit) {
        o_color = base;
        return;
    }
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 n = length(v_normal) > 1e-6 ? normalize(v_normal) : v;
    if (!gl_FrontFacing) n = -n;
    Candy c = CandyLight(n, v);
    vec3 rgb = base.rgb * (u_ambient + u_lightColor * c.diffuse) + u_lightColor * c.highlight * base.a +
               u_rimColor * c.rim;
    o_color = vec4(rgb, base.a);
}
)";

// The same shading per vertex, the default: a software rasteriser (or a weak phone GPU) spends most
// of a frame interpolating and shading the tower's fragments, and the models are fine enough that
// the light reads the same. The fragment stage only takes the colour, a texture and what the
// highlight and rim add; built FLAT (for untextured surfaces, most of the tower), it takes one
// colour and nothing else.
const char* const kVertexLitVertex = R"(
out vec4 v_color;
#if !FLAT
out vec2 v_uv;
out vec3 v_add;
#endif
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    vec4 base = a_color * i_color;
    vec3 add = vec3(0.0);
    if (u_lit) {
        vec3 nn = WorldNormal(i_model, a_normal);
        vec3 v = normalize(u_cameraPos - world.xyz);
        vec3 n = length(nn) > 1e-6 ? normalize(nn) : v;
        Candy c = CandyLight(n, v);
        base.rgb *= (u_ambient + u_lightColor * c.diffuse);
        add = u_lightColor * c.highlight * base.a + u_rimColor * c.rim;
    }
#if FLAT
    v_color = vec4(base.rgb + add, base.a);
#else
    v_color = base;
    v_add = add;
    v_uv = i_uvRect.xy + a_uv * i_uvRect.zw;
#endif
    gl_Position = u_viewProj * world;
}
)";
const char* const kVertexLitFragment = R"(
in vec4 v_color;
#if !FLAT
in vec2 v_uv;
in vec3 v_add;
#endif
out vec4 o_color;
void main() {
#if FLAT
    o_color = v_color;
#else
    vec4 base = Surface(v_color, v_uv);
    o_color = vec4(base.rgb + v_add, base.a);
#endif
}
)";

}  // namespace

std::string WorldVertexSource(WorldShading shading) {
    const bool pixel = shading == WorldShading::PerPixel;
    return std::string("#define FLAT ") + (shading == WorldShading::Flat ? "1" : "0") + "\n" + kWorldInputs +
           (pixel ? kPixelVertex : std::string(kCandyLight) + kVertexLitVertex);
}

std::string WorldFragmentSource(WorldShading shading) {
    switch (shading) {
        case WorldShading::PerPixel:
            return std::string(kCandyLight) + kSurface + kPixelFragment;
        case WorldShading::Textured:
            return std::string("#define FLAT 0\n") + kSurface + kVertexLitFragment;
        case WorldShading::Flat:
            break;
    }
    return std::string("#define FLAT 1\n") + kVertexLitFragment;
}

// One triangle over the whole viewport; v_screen runs 0..1 across and up the view.
const char* const kBackgroundVertex = R"(
out vec2 v_screen;
uniform float u_depth;  // 1: behind everything drawn (the far plane), tested against the scene
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_screen = p;
    gl_Position = vec4(p * 2.0 - 1.0, u_depth, 1.0);
}
)";

const char* const kBackgroundFragment = R"(
in vec2 v_screen;
uniform vec4 u_top;
uniform vec4 u_bottom;
uniform vec4 u_tint;
uniform bool u_hasTexture;
uniform bool u_alphaOnly;
uniform sampler2D u_texture;
uniform vec4 u_uvRect;
uniform vec2 u_cover;
out vec4 o_color;
void main() {
    vec4 c = mix(u_bottom, u_top, clamp(v_screen.y, 0.0, 1.0)) * u_tint;
    if (u_hasTexture) {
        vec2 t = (v_screen - 0.5) * u_cover + 0.5;
        vec4 tex = texture(u_texture, u_uvRect.xy + t * u_uvRect.zw);
        if (u_alphaOnly) tex = vec4(1.0, 1.0, 1.0, tex.a);
        c.rgb = mix(c.rgb, c.rgb * tex.rgb, tex.a);
    }
    o_color = vec4(c.rgb, 1.0);
}
)";

// The kept backdrop copied pixel for pixel into the view: one fetch, no filtering, no arithmetic.
const char* const kCopyFragment = R"(
uniform sampler2D u_texture;
uniform ivec2 u_origin;  // the view's lower left corner in the target
out vec4 o_color;
void main() {
    o_color = texelFetch(u_texture, ivec2(gl_FragCoord.xy) - u_origin, 0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_canvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform bool u_hasTexture;
uniform bool u_alphaOnly;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 t = vec4(1.0);
    if (u_hasTexture) {
        t = texture(u_texture, v_uv);
        if (u_alphaOnly) t = vec4(1.0, 1.0, 1.0, t.a);
    }
    o_color = v_color * t;
}
)";

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

std::string ShaderHeader(GlProfile profile) {
    // ES stages have no default float precision in the fragment stage: high everywhere, which every
    // ES 3.0 device has, so both profiles compute alike.
    return profile == GlProfile::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
}

namespace {

// Whether the driver hands out linked programs as binaries it can take back.
bool DriverKeepsBinaries(GlProfile profile) {
    if (profile == GlProfile::Desktop && epoxy_gl_version() < 41 &&
        !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// What a kept binary is good for: these sources on this driver (a new driver, or new sources, make
// it stale, and the program is built again).
std::string BinaryRecipe(const std::string& vertex, const std::string& fragment) {
    std::string recipe;
    for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(e));
        recipe += (text ? text : "") + std::string("\n");
    }
    return recipe + vertex + "\n--\n" + fragment;
}

bool Linked(GLuint p) {
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// The program from a kept binary, or 0 when there is none or the driver refuses it.
GLuint FromBinary(const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= sizeof(GLenum)) return 0;
    GLenum format = 0;
    std::memcpy(&format, bytes.data(), sizeof format);
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, bytes.data() + sizeof format,
                    static_cast<GLsizei>(bytes.size() - sizeof format));
    if (glGetError() == GL_NO_ERROR && Linked(p)) return p;
    glDeleteProgram(p);
    return 0;
}

void KeepBinary(BuildCache& cache, const std::string& key, const std::string& recipe, GLuint p) {
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<uint8_t> bytes(sizeof(GLenum) + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(p, length, &written, &format, bytes.data() + sizeof format);
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    std::memcpy(bytes.data(), &format, sizeof format);
    bytes.resize(sizeof(GLenum) + static_cast<size_t>(written));
    cache.Store(key, recipe, bytes);
}

}  // namespace

GLuint BuildProgram(GlProfile profile, const std::string& name, const std::string& vertex,
                    const std::string& fragment, std::string& error) {
    const std::string header = ShaderHeader(profile);
    // A start with the build cache reads the driver's own binary of each program it linked before,
    // instead of compiling and linking again (most of a first frame's wait on a software driver).
    BuildCache* cache = DriverKeepsBinaries(profile) ? BuildCache::Current() : nullptr;
    const std::string key = "gl-program " + name + (profile == GlProfile::Es ? " es" : " desktop");
    std::string recipe;
    if (cache) {
        recipe = BinaryRecipe(header + vertex, header + fragment);
        if (auto bytes = cache->Load(key, recipe))
            if (GLuint p = FromBinary(*bytes)) return p;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, (header + vertex).c_str(), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, (header + fragment).c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    if (cache) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Linked(p)) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    if (cache) KeepBinary(*cache, key, recipe, p);
    return p;
}

}  // namespace engine::gl
