#pragma once
// Shader sources, written once for GLSL 3.30 core and GLSL ES 3.00: the
// renderer puts the version line (and ES precision) in front at run time.
namespace platform::shaders {

// Meshes (instanced: model matrix and colour per instance), and with the
// instance attributes held constant, lines, particles and shadows too.
// The sun and the ambient light are worked out per vertex: the meshes are
// low-poly with flat faces, so the light is the same across a face and the
// fragment shader has only colour, texture and fog left to do. Variants
// come from the header: TEXTURED samples uTex (the rest skip the fetch),
// TWO_SIDED lights the back of a face as well.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;  // offset xy, scale zw
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uEmissive;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vShade;  // the instance colour, lit
#ifdef TWO_SIDED
out vec4 vShadeBack;
#endif
out vec3 vEye;
vec3 Light(vec3 n) {
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return mix(ambient + uSunColor * ndl, vec3(1.0), uEmissive);
}
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation and scale, without a matrix inverse.
    vec3 s2 = vec3(dot(aM0.xyz, aM0.xyz), dot(aM1.xyz, aM1.xyz), dot(aM2.xyz, aM2.xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    vShade = vec4(aColor.rgb * Light(n), aColor.a);
#ifdef TWO_SIDED
    vShadeBack = vec4(aColor.rgb * Light(-n), aColor.a);
#endif
#ifdef TEXTURED
    vUv = aUv * aUvTransform.zw + aUvTransform.xy;
#endif
    vEye = w.xyz - uCameraPos;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
in vec4 vShade;
#ifdef TWO_SIDED
in vec4 vShadeBack;
#endif
in vec3 vEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 oColor;
void main() {
#ifdef TWO_SIDED
    vec4 base = gl_FrontFacing ? vShade : vShadeBack;
#else
    vec4 base = vShade;
#endif
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    float f = uFog.z * clamp((length(vEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(base.rgb, uFogColor, f), base.a);
}
)";

// The header lines that pick a mesh shader variant.
inline const char* MeshVariant(bool textured, bool twoSided) {
    static constexpr const char* kVariants[4] = {"", "#define TEXTURED 1\n", "#define TWO_SIDED 1\n",
                                                 "#define TEXTURED 1\n#define TWO_SIDED 1\n"};
    return kVariants[(textured ? 1 : 0) | (twoSided ? 2 : 0)];
}

// A full-screen triangle with the sky gradient and a soft sun. The view ray
// is linear across the screen, so it comes interpolated; the powers are
// one exp2 and log2 for the gradient and repeated squares for the sun.
// The 3D view drawn at a reduced resolution, stretched over the screen.
inline constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vRay = uInvViewProj * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 dir = normalize(vRay.xyz / vRay.w);
    float y = dir.y;
    bool up = y > 0.0;
    // pow(y, 0.55) above the horizon, pow(min(-4y, 1), 0.7) below it.
    float g = up ? y : min(-y * 4.0, 1.0);
    float t = g > 0.0 ? exp2((up ? 0.55 : 0.7) * log2(g)) : 0.0;
    vec3 c = mix(uHorizon, up ? uTop : uGround, t);
    float s = max(dot(dir, -uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    float s14 = s8 * s4 * s2, s900 = s512 * s256 * s128 * s4;
    c += uSunColor * (s900 * 1.2 + s14 * 0.12);
    oColor = vec4(c, 1.0);
}
)";

// Pixels to clip space; untextured vertices ignore the bound texture, so
// plain rects and text share a batch.
inline constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vTextured;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vTextured;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor * mix(vec4(1.0), texture(uTex, vUv), vTextured);
}
)";

}  // namespace platform::shaders
