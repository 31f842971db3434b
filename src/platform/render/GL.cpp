/*
 * Fills the table `f` with driver entry points, builds shader programs through it and numbers the
 * GL contexts. Load has to succeed before BuildProgram runs, since the pointers are not checked
 * again there. BeginContext and EndContext move the serial that ContextSerial reports, so owners
 * of GL objects can tell whether their handles belong to the live context.
 */
#include "platform/render/GL.h"

#include <SDL2/SDL.h>

namespace platform::gl {

Functions f;

namespace {
uint64_t serial = 0;
// Never reset, so the second context gets 2 even though EndContext put `serial` back to 0 in
// between.
uint64_t lastSerial = 0;
}  // namespace

bool Load(const char** missing) {
// Returns at the first name that resolves to null, leaving the later entries as they were;
// `missing` may be null.
#define TARMAQ_GL_LOAD(type, name)                                                    \
    f.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!f.name) {                                                                  \
        if (missing) *missing = "gl" #name;                                         \
        return false;                                                               \
    }
    TARMAQ_GL_FUNCTIONS(TARMAQ_GL_LOAD)
#undef TARMAQ_GL_LOAD
    return true;
}

namespace {
GLuint Compile(GLenum type, const char* header, const char* source, std::string* error) {
    const GLuint sh = f.CreateShader(type);
    // The driver joins the strings in this order, so a #version line in `header` comes first, as
    // GLSL demands.
    const char* parts[2] = {header, source};
    f.ShaderSource(sh, 2, parts, nullptr);
    f.CompileShader(sh);
    GLint ok = 0;
    f.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetShaderInfoLog(sh, sizeof log, nullptr, log);
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        f.DeleteShader(sh);
        return 0;
    }
    return sh;
}
}  // namespace

GLuint BuildProgram(const char* header, const char* vertex, const char* fragment, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs) {
        f.DeleteShader(vs);
        return 0;
    }
    const GLuint prog = f.CreateProgram();
    f.AttachShader(prog, vs);
    f.AttachShader(prog, fs);
    f.LinkProgram(prog);
    // Deleting an attached shader only flags it; the driver frees it once the program is gone too.
    f.DeleteShader(vs);
    f.DeleteShader(fs);
    GLint ok = 0;
    f.GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetProgramInfoLog(prog, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link: ") + log;
        f.DeleteProgram(prog);
        return 0;
    }
    return prog;
}

uint64_t ContextSerial() { return serial; }
void BeginContext() { serial = ++lastSerial; }
void EndContext() { serial = 0; }

}  // namespace platform::gl
