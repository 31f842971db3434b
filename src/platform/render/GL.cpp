#include "platform/render/GL.h"

#include <SDL2/SDL.h>

namespace platform::gl {

Functions f;

namespace {
uint64_t serial = 0;
uint64_t lastSerial = 0;
}  // namespace

bool Load(const char** missing) {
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

uint64_t ContextSerial() { return serial; }
void BeginContext() { serial = ++lastSerial; }
void EndContext() { serial = 0; }

}  // namespace platform::gl
