/*
 * One macro list names each GL entry point as a pointer type and a short name, and Functions
 * expands that list into a table of pointers. Renderer code calls GL through the shared table f,
 * so Load has to succeed for the current context before the first call through it. The context
 * serial ties GPU objects to the context they were made under. An owner such as Mesh stores the
 * serial beside its buffer names and compares it again before deleting them.
 */
#pragma once
// The GL functions the renderer uses, loaded through SDL_GL_GetProcAddress so
// the same code runs on desktop GL 3.3 core and on GL ES 3.0. Internal to the
// render folder.
#include <GL/glcorearb.h>

#include <cstdint>
#include <string>

namespace platform::gl {

// Each entry pairs a pointer type from glcorearb.h with the function's name minus its gl prefix,
// so X(PFNGLCLEARPROC, Clear) stands for glClear. To use another function, add one line here and
// the table gains its field. Load fails on a missing name, so keep to functions that both desktop
// GL 3.3 core and GL ES 3.0 have; glPolygonMode, for one, is desktop only. Every line but the last
// must end in a backslash, and a line comment inside the list would swallow the entries after it,
// because lines are joined before comments are removed.
#define TARMAQ_GL_FUNCTIONS(X)                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                             \
    X(PFNGLSCISSORPROC, Scissor)                                               \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLCLEARPROC, Clear)                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLCULLFACEPROC, CullFace)                                             \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                   \
    X(PFNGLCOLORMASKPROC, ColorMask)                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                        \
    X(PFNGLFINISHPROC, Finish)                                                 \
    X(PFNGLFLUSHPROC, Flush)                                                   \
    X(PFNGLFENCESYNCPROC, FenceSync)                                           \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                 \
    X(PFNGLDELETESYNCPROC, DeleteSync)

// The fields are plain function pointers, called as f.Clear(mask). They start as null, so a call
// before loading crashes instead of being ignored. On some platforms the addresses belong to one
// context, Windows being the known case, so a table filled for one context must not be assumed
// valid for the next.
struct Functions {
// Turns an entry into a field: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear = nullptr;
// here. The semicolon is part of this macro because the list puts no separator between its
// entries.
#define TARMAQ_GL_DECLARE(type, name) type name = nullptr;
    // Fields come out in list order. The helper macro is undefined right after use, while
    // TARMAQ_GL_FUNCTIONS stays defined, so other code can expand the same list with its own X and
    // stay in step with these fields.
    TARMAQ_GL_FUNCTIONS(TARMAQ_GL_DECLARE)
#undef TARMAQ_GL_DECLARE
};

// The table for the current context.
extern Functions f;

// Loads every function; false with the first missing name.
bool Load(const char** missing);

// Distinct for every renderer context made in this process, 0 while none is
// live. GPU objects remember the serial they were made under and are only
// deleted while it is still current.
uint64_t ContextSerial();
// Compiles and links `header` + each source; 0 with the driver's log in `error`.
GLuint BuildProgram(const char* header, const char* vertex, const char* fragment, std::string* error);
// A new context may hand out the same small object names as an earlier one, which is why names
// alone can't show who owns an object. Say a mesh got vertex array 1 under serial 1 and is
// destroyed under serial 2: array 1 may now belong to something else, and the differing serials
// keep the mesh from deleting it.
void BeginContext();
// With no live context the serial is 0, which never equals the serial of a mesh uploaded under a
// live one, so a mesh that outlives its context makes no GL delete calls. Its GPU objects go with
// the context. Code that wants them freed earlier has to destroy the mesh while that context is
// still current.
void EndContext();

}  // namespace platform::gl
