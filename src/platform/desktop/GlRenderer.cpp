#include "platform/desktop/GlRenderer.h"

#include <glad/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/camera/QualitySettings.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/desktop/ParticleRenderer.h"
#include "platform/desktop/RenderList.h"
#include "platform/desktop/SkidMarkRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {
namespace {

// The scene shader declares its light arrays with a literal 16, and this is the number of entries
// uploaded to them, so the two have to be changed together.
constexpr int kMaxLights = QualityProfile::kMaxLocalLights;
// Options are saved by the options panel; re-reading them a few times a second is soon enough.
constexpr int kOptionsRefreshFrames = 15;

const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
// One instance's colours: the same at every corner, so not interpolated per fragment.
flat out vec4 vColor;
flat out vec4 vEmission;
out vec3 vShadow;  // where the point lands in the shadow map; per vertex, as the map is linear in it
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The model is rotation times scale, so its inverse transpose is m scaled by 1 / scale^2.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vec4 s = uShadowViewProjection * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    vShadow = s.xyz / s.w * 0.5 + 0.5;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

const char* const kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
in vec3 vShadow;
out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPositionRange[16];
uniform vec4 uLightColorInner[16];
uniform vec4 uLightDirectionOuter[16];
uniform vec3 uFogColor;
uniform vec3 uFogSun;  // the fog's glow towards the sun
uniform vec2 uFogRange;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;

float SunShadow() {
    if (uShadowTaps == 0) return 1.0;
    vec3 s = vShadow;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    s.z -= 0.0015;
    // Shadows fade out towards the map's edge instead of stopping at a line.
    vec2 fromCentre = abs(s.xy - 0.5) * 2.0;
    float fade = smoothstep(0.8, 1.0, max(fromCentre.x, fromCentre.y));
    float lit;
    if (uShadowTaps == 1) {
        lit = texture(uShadowMap, s);
    } else {
        lit = 0.25 * (texture(uShadowMap, s + vec3(-0.5, -0.5, 0.0) * uShadowTexel) +
                      texture(uShadowMap, s + vec3(0.5, -0.5, 0.0) * uShadowTexel) +
                      texture(uShadowMap, s + vec3(-0.5, 0.5, 0.0) * uShadowTexel) +
                      texture(uShadowMap, s + vec3(0.5, 0.5, 0.0) * uShadowTexel));
    }
    return mix(lit, 1.0, fade);
}

// x^n for a highlight, without the exp2 and log2 of pow that a software rasteriser pays per light:
// (1 - n(1 - x)/4)^4 has the same peak and nearly the same width.
float Highlight(float x, float n) {
    float t = max(1.0 - (1.0 - x) * n * 0.25, 0.0);
    t *= t;
    return t * t;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 eye = uCameraPosition - vWorld;
    float eyeDistance = max(length(eye), 1e-4);  // the fog's too
    vec3 toEye = eye / eyeDistance;
    float smoothness = vEmission.w;
    float shininess = mix(6.0, 96.0, smoothness);
    float specular = smoothness * 0.45;

    vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 shine = vec3(0.0);

    vec3 toSun = -uSunDirection;
    float sunLambert = max(dot(n, toSun), 0.0);
    if (sunLambert > 0.0) {
        float shadow = SunShadow();
        diffuse += uSunColor * sunLambert * shadow;
        shine += uSunColor * Highlight(max(dot(n, normalize(toSun + toEye)), 0.0), shininess) * specular * shadow;
    }
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPositionRange[i].xyz - vWorld;
        float range = uLightPositionRange[i].w;
        float dist2 = dot(d, d);
        if (dist2 >= range * range) continue;
        vec3 l = d * inversesqrt(max(dist2, 1e-8));
        float fall = clamp(1.0 - dist2 / (range * range), 0.0, 1.0);
        float attenuation = fall * fall;
        float cosOuter = uLightDirectionOuter[i].w;
        if (cosOuter > -1.0) {
            float cosAngle = dot(-l, uLightDirectionOuter[i].xyz);
            attenuation *= smoothstep(cosOuter, uLightColorInner[i].w, cosAngle);
        }
        // Wrapped: a road lit at a grazing angle by a headlight still reads as lit.
        float lambert = sqrt(max(dot(n, l), 0.0));
        vec3 c = uLightColorInner[i].rgb * attenuation;
        diffuse += c * lambert;
        shine += c * Highlight(max(dot(n, normalize(l + toEye)), 0.0), shininess) * specular;
    }

    vec3 color = vColor.rgb * diffuse + shine + vEmission.rgb;
    float fog = clamp((eyeDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    float glow = max(dot(toEye, uSunDirection), 0.0);
    glow *= glow;
    glow *= glow;
    vec3 fogColor = uFogColor + uFogSun * (glow * glow);
    color = mix(color, fogColor, fog * fog);
    fragColor = vec4(color, vColor.a);
}
)";

// The sky behind everything, drawn after the opaque scene where nothing else is (depth 1), so only
// the sky that shows is shaded: the horizon-to-zenith gradient, the glow round the sun that the fog
// shares, the sun or moon disc, stars at night and drifting clouds. One triangle covers the screen.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half-width of the view at distance 1
uniform vec3 uUp;     // scaled by the half-height
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;      // towards the sun, or the moon at night
uniform vec3 uSunGlow;    // the glow round it, as the fog has it
uniform vec3 uDiscColor;  // black: no disc
uniform float uDiscCos;   // cosine of the disc's angular radius
uniform float uStars;
uniform float uCloudCover;
uniform int uCloudOctaves;  // 0: no clouds
uniform vec2 uCloudOffset;
uniform vec3 uCloudLit;
uniform vec3 uCloudShade;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Hash(vec3 p) { return Hash(p.xy + Hash(p.zx) * 97.0); }

float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

float Clouds(vec2 p) {
    float sum = 0.0, amplitude = 0.55;
    for (int i = 0; i < uCloudOctaves; ++i) {
        sum += amplitude * Noise(p);
        p = p * 2.07 + vec2(17.1, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}

float Stars(vec3 ray) {
    const float cells = 160.0;
    vec3 cell = floor(ray * cells);
    float h = Hash(cell);
    if (h < 0.996) return 0.0;
    vec3 jitter = vec3(Hash(cell + 3.1), Hash(cell + 7.7), Hash(cell + 1.3)) - 0.5;
    vec3 centre = normalize((cell + 0.5 + jitter * 0.5) / cells);
    float d = 1.0 - dot(ray, centre);
    return smoothstep(1.6e-6, 0.0, d) * (h - 0.996) * 250.0;
}

void main() {
    vec3 ray = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    float up = ray.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up)) : uHorizon * 0.8;
    float toSun = max(dot(ray, uToSun), 0.0);
    color += uSunGlow * pow(toSun, 8.0);
    if (uStars > 0.0 && up > 0.0) color += vec3(0.9, 0.92, 1.0) * Stars(ray) * uStars * smoothstep(0.0, 0.15, up);
    color += uDiscColor * (smoothstep(uDiscCos - 0.00004, uDiscCos, dot(ray, uToSun)) + pow(toSun, 400.0) * 0.4);
    if (uCloudOctaves > 0 && up > 0.015) {
        vec2 p = ray.xz / (up + 0.08) * 2.4 + uCloudOffset;
        float n = Clouds(p);
        float edge = 1.0 - uCloudCover;
        float cover = smoothstep(edge, edge + 0.2, n) * smoothstep(0.015, 0.18, up);
        vec3 cloud = mix(uCloudShade, uCloudLit, smoothstep(edge, edge + 0.45, n));
        cloud += uSunGlow * pow(toSun, 6.0) * 1.5;
        cloud = mix(uHorizon, cloud, smoothstep(0.0, 0.3, up));
        color = mix(color, cloud, cover * 0.92);
    }
    fragColor = vec4(color, 1.0);
}
)";

// Keeps the attribute locations of the scene shader, so the shadow pass can draw with the same
// vertex arrays and instance buffers. Location 1, the normal, is not read here.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any fragment output, so the body stays empty.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

struct GpuMesh {
    std::vector<GpuInstance> uploaded;  // what the instance buffer holds now
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    Vector3 center;  // bounding sphere in the mesh's own space
    float radius = 0;
};

GpuMesh Upload(const MeshData& data) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(Vector3)));
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    if (!data.vertices.empty()) {
        Vector3 lo = data.vertices[0].position, hi = lo;
        for (const MeshData::Vertex& v : data.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        mesh.center = (lo + hi) * 0.5f;
        mesh.radius = (hi - lo).Magnitude() * 0.5f;
    }
    // Per-instance attributes: the model matrix's four columns, the colour, the emission.
    glGenBuffers(1, &mesh.instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    auto instanceStride = static_cast<GLsizei>(sizeof(GpuInstance));
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
        glVertexAttribDivisor(2 + i, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

// Also accepts a mesh that was never uploaded, since glDeleteBuffers ignores zero names. The reset
// to zero makes Impl::Mesh upload it again on the next request.
void Release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    GLuint buffers[] = {mesh.vertices, mesh.indices, mesh.instances};
    glDeleteBuffers(3, buffers);
    mesh = {};
}

// A framebuffer with a colour and (optionally) a depth renderbuffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;

    // False for a target without a framebuffer, so a fresh or destroyed one gets created.
    bool Matches(int w, int h, int s) const { return fbo && width == w && height == h && samples == s; }

    // Replaces whatever the target held before. On failure the fields are back at zero, so the
    // caller can try again with other settings, as EnsureTargets does without multisampling.
    bool Create(int w, int h, int s, bool withDepth) {
        Destroy();
        width = w;
        height = h;
        samples = s;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            // Colour and depth need the same sample count, or GL reports the framebuffer as
            // incomplete.
            if (s > 0)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The window's framebuffer is bound on return, so a caller has to bind fbo itself before
        // drawing into the target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) Destroy();
        return ok;
    }

    // Works on an empty target and on one without depth: GL ignores the zero names.
    void Destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        GLuint rbs[] = {color, depth};
        glDeleteRenderbuffers(2, rbs);
        *this = {};
    }
};

struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    bool filtered = true;

    // `filtered`: each lookup blends the four nearest texels' tests (soft edges, dearer on a
    // software rasteriser); otherwise one texel decides.
    bool Ensure(int wanted, bool filter) {
        if (fbo && size == wanted) {
            if (filter != filtered) {
                glBindTexture(GL_TEXTURE_2D, texture);
                SetFilter(filter);
            }
            return true;
        }
        Destroy();
        size = wanted;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        SetFilter(filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) Destroy();
        return ok;
    }

    void SetFilter(bool filter) {
        filtered = filter;
        GLint mode = filter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    }

    void Destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (texture) glDeleteTextures(1, &texture);
        *this = {};
    }
};

struct SceneUniforms {
    GLint viewProjection, cameraPosition, sunDirection, sunColor, ambientSky, ambientGround, lightCount,
        lightPositionRange, lightColorInner, lightDirectionOuter, fogColor, fogSun, fogRange, shadowTaps,
        shadowViewProjection, shadowTexel, shadowNormalOffset, shadowMap;
};

struct SkyUniforms {
    GLint forward, right, up, zenith, horizon, toSun, sunGlow, discColor, discCos, stars, cloudCover,
        cloudOctaves, cloudOffset, cloudLit, cloudShade;
};

// Below this the sun (the moon, at night) casts no shadow worth a pass.
constexpr float kDimmestShadowSun = 0.15f;
// The still casters' map covers this much more than the shadow distance on each side (as a share of
// its radius), so the view can move that far before it is drawn again.
constexpr float kShadowSlack = 0.2f;
// The sun may turn this far before the still casters are drawn again: the edge of a tall building's
// shadow moves about a texel.
const float kShadowSunTurnCos = std::cos(0.25f * kDeg2Rad);
// A caster that kept its place this many frames counts as still; a car waiting at a light for a
// moment does not force the still map to be drawn again twice.
constexpr int kStillFrames = 30;

// Where a shape is and what it is, so that a caster that stays put can be told from one that moves.
uint64_t PlaceOf(const ShapeItem& s) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (static_cast<uint64_t>(s.kind) << 56) ^
                 reinterpret_cast<uintptr_t>(s.mesh.get());
    for (float f : s.gpu.model.m) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

// How much a model matrix stretches its longest axis.
float MaxScale(const Mat4& m) {
    float longest = 0;
    for (int c = 0; c < 3; ++c)
        longest =
            std::max(longest, m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
    return std::sqrt(longest);
}

// A sphere round everything a light reaches: for a spot, the sector of its range inside the cone
// (centred on the axis where the apex, or the rim and apex, are equally far), smaller than the range.
struct Reach {
    Vector3 center;
    float radius = 0;
};
Reach ReachOf(const LightItem& l) {
    Reach best{l.position, l.range};
    float c = l.cosOuter;
    if (c <= 0) return best;  // a cone as wide as a half sphere or more
    float s = std::sqrt(std::max(1 - c * c, 0.f));
    auto consider = [&](float along, float radius) {
        if (radius < best.radius) best = {l.position + l.direction * along, radius};
    };
    consider(l.range * c, l.range * std::max(c, s));
    if (c > 0.5f) consider(l.range / (2 * c), l.range / (2 * c));
    return best;
}

// How fast the clouds drift, in cloud-noise units a second.
constexpr float kCloudDriftX = 0.012f, kCloudDriftZ = 0.005f;

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

float Brightest(Vector3 c) { return std::max({c.x, c.y, c.z}); }

}  // namespace

// Mixes 70 percent of the sky with 30 percent of a near-white scaled by the sky's brightest
// channel, so a black sky keeps a black horizon. Sky (0.2, 0.4, 0.8) gives red 0.14 + 0.216 =
// 0.356 and blue 0.56 + 0.221 = 0.781. DrawSky and the fog share this colour, so distant shapes
// fade into the sky behind them.
Vector3 HorizonColor(Color sky) {
    return Vector3{sky.r, sky.g, sky.b} * 0.7f +
           Vector3{0.9f, 0.9f, 0.92f} * 0.3f * std::max({sky.r, sky.g, sky.b});
}

struct GlRenderer::Impl {
    bool ready = false;
    GLuint sceneProgram = 0, depthProgram = 0, skyProgram = 0, emptyVao = 0;
    SkyUniforms sky{};
    SceneUniforms u{};
    GLint depthViewProjection = -1;
    std::array<std::array<GpuMesh, RenderList::kKinds>, 3> meshes{};  // [detail][kind]
    Target scene, picture;
    ShadowMap shadow;
    // The still casters' depth, drawn again only when the sun turns, the view nears the edge of what
    // it covers or a still caster comes, goes or moves; each frame copies it into `shadow` and adds
    // the casters that move.
    struct StillShadow {
        ShadowMap map;
        Mat4 viewProjection;
        Vector3 center, sunDirection;
        Quaternion rotation;
        float radius = 0, texelWorld = 0;
        uint64_t casters = 0;  // what was drawn, as one hash
        bool valid = false;
    } still;
    // Since when (in shadow frames) each caster's place has been held, and when it was last seen.
    struct Held {
        int since = 0, seen = 0;
    };
    std::unordered_map<uint64_t, Held> casterPlaces;
    int shadowFrame = 0;
    RenderList::Batches stillCasters;
    int maxSamples = 0;
    RenderList list;
    RenderList::Batches batches;
    RenderList::Batches movingCasters;
    // Shared meshes on the GPU, by the mesh they were made from; an entry whose mesh is gone is stale.
    struct SharedMesh {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };
    std::unordered_map<const MeshData*, SharedMesh> sharedMeshes;
    int framesToSweep = 0;
    RenderStats stats;
    static constexpr uint32_t kNoLights = ~0u;  // no set sent yet this frame
    int lightCount = 0;                         // of list.localLights, this frame
    std::array<Reach, kMaxLights> lightReach;
    uint32_t uploadedLights = kNoLights;
    SkidMarkRenderer skidMarks;
    ParticleRenderer particles;
    // Starts at the limit so that the first frame reads the saved options instead of running on
    // the defaults below for a while.
    int optionsAge = kOptionsRefreshFrames;
    bool shadowsOption = false, antiAliasingOption = true;

    void ReadOptions(Engine& engine) {
        if (++optionsAge < kOptionsRefreshFrames) return;
        optionsAge = 0;
        const PrefsStore& prefs = engine.platform().prefs();
        // Until the player chooses, the quality level decides (medium and high draw shadows).
        shadowsOption = !prefs.HasKey("Shadows") || prefs.GetInt("Shadows", 0) != 0;
        antiAliasingOption = prefs.GetInt("AntiAliasing", 1) != 0;
    }

    // Uploads a mesh on its first request and keeps it for each detail level, so going back to an
    // earlier quality uploads nothing. The opaque pass asks for all kinds, even those without
    // instances, so the first frame at a new detail level uploads the full set.
    GpuMesh& Mesh(int detail, int kind) {
        GpuMesh& mesh = meshes[detail][kind];
        if (!mesh.vao) mesh = Upload(MeshBuilder::For(static_cast<Shape::Kind>(kind), detail));
        return mesh;
    }

    GpuMesh& Mesh(const MeshPtr& data) {
        SharedMesh& entry = sharedMeshes[data.get()];
        if (entry.gpu.vao && entry.source.expired()) Release(entry.gpu);  // another mesh at a freed address
        if (!entry.gpu.vao) {
            entry.gpu = Upload(*data);
            entry.source = data;
        }
        return entry.gpu;
    }

    // Frees the GPU copies of meshes nothing draws any more.
    void SweepSharedMeshes() {
        if (--framesToSweep > 0) return;
        framesToSweep = 300;
        for (auto it = sharedMeshes.begin(); it != sharedMeshes.end();) {
            if (it->second.source.expired()) {
                Release(it->second.gpu);
                it = sharedMeshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // `lit`: each draw gets only the local lights that reach one of its instances.
    void DrawBatches(const RenderList::Batches& b, int detail, bool lit = false) {
        for (int kind = 0; kind < RenderList::kKinds; ++kind) {
            GpuMesh& mesh = Mesh(detail, kind);
            if (lit) UseLights(LightsReaching(mesh, b.opaque[kind].data(), b.opaque[kind].size()));
            Draw(mesh, b.opaque[kind].data(), b.opaque[kind].size());
        }
        for (const RenderList::MeshBatch& batch : b.meshes) {
            GpuMesh& mesh = Mesh(batch.mesh);
            if (lit) UseLights(LightsReaching(mesh, batch.instances.data(), batch.instances.size()));
            Draw(mesh, batch.instances.data(), batch.instances.size());
        }
    }

    uint32_t AllLights() const { return (1u << lightCount) - 1; }

    // A light costs every fragment of a draw whether it reaches it or not, so far chunks and cars
    // are drawn without the lights that cannot reach them.
    uint32_t LightsReaching(const GpuMesh& mesh, const GpuInstance* instances, size_t count) const {
        uint32_t all = AllLights(), reached = 0;
        for (size_t k = 0; k < count && reached != all; ++k) {
            const Mat4& m = instances[k].model;
            Vector3 center = m.TransformPoint(mesh.center);
            float radius = mesh.radius * MaxScale(m);
            for (int i = 0; i < lightCount; ++i) {
                float reach = radius + lightReach[i].radius;
                if ((lightReach[i].center - center).SqrMagnitude() < reach * reach) reached |= 1u << i;
            }
        }
        return reached;
    }

    // Packs the lights in `mask` into the lit shader's arrays; the same set is not sent twice.
    void UseLights(uint32_t mask) {
        if (mask == uploadedLights) return;
        uploadedLights = mask;
        std::array<float, kMaxLights * 4> positionRange{}, colorInner{}, directionOuter{};
        int n = 0;
        for (int i = 0; i < lightCount; ++i) {
            if (!(mask >> i & 1u)) continue;
            const LightItem& l = list.localLights[i];
            float* pr = &positionRange[n * 4];
            pr[0] = l.position.x, pr[1] = l.position.y, pr[2] = l.position.z, pr[3] = l.range;
            float* ci = &colorInner[n * 4];
            ci[0] = l.color.x, ci[1] = l.color.y, ci[2] = l.color.z, ci[3] = l.cosInner;
            float* d = &directionOuter[n * 4];
            d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.cosOuter;
            ++n;
        }
        glUniform1i(u.lightCount, n);
        if (n == 0) return;
        glUniform4fv(u.lightPositionRange, n, positionRange.data());
        glUniform4fv(u.lightColorInner, n, colorInner.data());
        glUniform4fv(u.lightDirectionOuter, n, directionOuter.data());
    }

    void Draw(GpuMesh& mesh, const GpuInstance* instances, size_t count) {
        if (count == 0) return;
        glBindVertexArray(mesh.vao);
        // The static city's meshes draw the same instance frame after frame: a buffer left as it
        // was costs the driver nothing, a new one costs it a fresh store and a re-validated draw.
        const size_t bytes = count * sizeof(GpuInstance);
        if (mesh.uploaded.size() != count || std::memcmp(mesh.uploaded.data(), instances, bytes) != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
            // Orphan the old store so the driver need not wait for the previous draw.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
            mesh.uploaded.assign(instances, instances + count);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(mesh.indexCount / 3 * count);
    }

    bool EnsureTargets(int width, int height, const QualityProfile& profile) {
        // The 3D passes may run at a reduced size while the picture keeps the full one: a scale of
        // 0.75 turns 1280x720 into 960x540. The lower limit of 1 keeps a tiny window from asking
        // for empty storage.
        int sw = std::max(1, static_cast<int>(std::lround(width * profile.resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(height * profile.resolutionScale)));
        if (!picture.Matches(width, height, 0) && !picture.Create(width, height, 0, false)) return false;
        if (!scene.Matches(sw, sh, profile.msaaSamples) && !scene.Create(sw, sh, profile.msaaSamples, true)) {
            // Some drivers refuse multisampling at a size; fall back to a plain target.
            if (profile.msaaSamples == 0 || !scene.Create(sw, sh, 0, true)) return false;
        }
        return true;
    }

    // Where the shadow map is centred: a quarter of it behind the eye, so the ground just in front of
    // a looking-down camera is inside it whichever way the sun shines.
    static Vector3 ShadowFocus(const CameraView& view, float radius) {
        return view.position + view.rotation * Vector3::Forward() * (radius * 0.5f);
    }

    static Quaternion SunRotation(Vector3 dir) {
        Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
        return Quaternion::LookRotation(dir, up);
    }

    static Mat4 ShadowViewProjection(Vector3 center, Vector3 dir, Quaternion rotation, float radius,
                                     int mapSize, float& texelWorld) {
        // Snapped to whole texels, so shadows drawn again do not crawl as the camera moves.
        texelWorld = 2 * radius / static_cast<float>(mapSize);
        Vector3 local = rotation.Inverse() * center;
        local.x = std::floor(local.x / texelWorld) * texelWorld;
        local.y = std::floor(local.y / texelWorld) * texelWorld;
        center = rotation * local;
        const float backoff = radius + 150;  // tall casters behind the view still throw their shadows in
        Mat4 lightView = Mat4::View(center - dir * backoff, rotation);
        Mat4 ortho = Mat4::Ortho(-radius, radius, -radius, radius, 0.1f, backoff + radius + 50);
        return ortho * lightView;
    }

    // Splits the casters inside `light` into still and moving ones; returns the still ones' hash.
    // Only casters inside `watched` are followed.
    uint64_t SortCasters(const Frustum& light, const Frustum& watched) {
        stillCasters.Clear();
        movingCasters.Clear();
        ++shadowFrame;
        uint64_t key = 0;
        for (const ShapeItem& s : list.shapes) {
            if (!s.castShadows || s.transparent || !watched.IntersectsSphere(s.center, s.radius)) continue;
            uint64_t place = PlaceOf(s);
            auto [it, fresh] = casterPlaces.try_emplace(place, Held{shadowFrame, shadowFrame});
            Held& held = it->second;
            if (!fresh && held.seen < shadowFrame - 1) held.since = shadowFrame;  // gone a while, back
            held.seen = shadowFrame;
            if (!light.IntersectsSphere(s.center, s.radius)) continue;
            if (shadowFrame - held.since >= kStillFrames) {
                stillCasters.Add(s);
                key = (key ^ place) * 0x100000001b3ull;
            } else {
                movingCasters.Add(s);
            }
        }
        // A moving car leaves a place behind every frame.
        if (shadowFrame % 60 == 0)
            std::erase_if(casterPlaces, [&](const auto& entry) { return entry.second.seen < shadowFrame; });
        return key;
    }

    void BeginShadowPass(const ShadowMap& map, const Mat4& viewProjection, bool clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glViewport(0, 0, map.size, map.size);
        if (clear) glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);  // planes are one-sided; both sides must cast
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, viewProjection.data());
    }

    static int Count(const RenderList::Batches& b) {
        int n = 0;
        for (const auto& list : b.opaque) n += static_cast<int>(list.size());
        for (const auto& batch : b.meshes) n += static_cast<int>(batch.instances.size());
        return n;
    }

    // Keeps the still map where it is while the sun and the view stay close enough to what it was
    // drawn for; otherwise centres it on `focus`. False when it moved.
    bool KeepStillMap(Vector3 focus, Vector3 dir, float radius, float slack, int size) {
        bool keep = still.valid && still.radius == radius &&
                    Vector3::Dot(dir, still.sunDirection) > kShadowSunTurnCos;
        if (keep) {
            Vector3 moved = still.rotation.Inverse() * (focus - still.center);
            keep = std::fabs(moved.x) <= slack && std::fabs(moved.y) <= slack;
        }
        if (keep) return true;
        still.rotation = SunRotation(dir);
        still.viewProjection =
            ShadowViewProjection(focus, dir, still.rotation, radius + slack, size, still.texelWorld);
        still.center = focus;
        still.sunDirection = dir;
        still.radius = radius;
        return false;
    }

    bool RenderShadows(const CameraView& view, const QualityProfile& profile, Mat4& shadowVp,
                       float& texelWorld) {
        if (!profile.shadows || !list.hasSun || !list.sun.shadows) return false;
        if (Brightest(list.sun.color) < kDimmestShadowSun) return false;
        float radius = std::min(profile.shadowDistance, view.farClip) * 0.5f;
        float slack = radius * kShadowSlack;
        // Texels as fine as the distance and map size ask for, over the wider area.
        int size = static_cast<int>(std::lround(profile.shadowMapSize * (radius + slack) / radius));
        if (still.map.size != size) still.valid = false;
        if (!shadow.Ensure(size, profile.shadowFiltered) || !still.map.Ensure(size, false)) {
            still.valid = false;
            return false;
        }
        Vector3 dir =
            list.sun.direction.SqrMagnitude() > 0 ? list.sun.direction.Normalized() : Vector3{0, -1, 0};
        Vector3 focus = ShadowFocus(view, radius);
        bool kept = KeepStillMap(focus, dir, radius, slack, size);
        // Watched a good way past the still map, so that the casters the view comes to have kept
        // their places long enough when it is drawn again around them.
        float unused = 0;
        Frustum watched = Frustum::FromViewProjection(
            ShadowViewProjection(focus, dir, still.rotation, radius + 4 * slack, size, unused));
        uint64_t key = SortCasters(Frustum::FromViewProjection(still.viewProjection), watched);
        if (!kept || key != still.casters) {
            BeginShadowPass(still.map, still.viewProjection, true);
            DrawBatches(stillCasters, profile.meshDetail);
            still.casters = key;
            still.valid = true;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.map.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow.fbo);
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        BeginShadowPass(shadow, still.viewProjection, false);
        DrawBatches(movingCasters, profile.meshDetail);
        glDisable(GL_POLYGON_OFFSET_FILL);
        stats.shadowCasters = Count(stillCasters) + Count(movingCasters);
        shadowVp = still.viewProjection;
        texelWorld = still.texelWorld;
        return true;
    }

    void SetSceneUniforms(const CameraView& view, bool shadowed, const Mat4& shadowVp, float texelWorld,
                          const QualityProfile& profile) {
        glUseProgram(sceneProgram);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, view.viewProjection.data());
        glUniform3f(u.cameraPosition, view.position.x, view.position.y, view.position.z);
        Vector3 sunDir = list.hasSun ? list.sun.direction : Vector3{0, -1, 0};
        Vector3 sunColor = list.hasSun ? list.sun.color : Vector3{};
        glUniform3f(u.sunDirection, sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(u.sunColor, sunColor.x, sunColor.y, sunColor.z);
        // The sky lights what the sun does not reach: ambient follows the hour (dark at night).
        Vector3 ambientSky, ambientGround;
        if (list.hasSky) {
            ambientSky = Rgb(list.sky.ambientSky);
            ambientGround = Rgb(list.sky.ambientGround);
        } else {
            ambientSky = Rgb(view.background) * 0.45f + Vector3{0.1f, 0.1f, 0.1f};
            ambientGround = {ambientSky.x * 0.55f, ambientSky.y * 0.5f, ambientSky.z * 0.45f};
        }
        glUniform3f(u.ambientSky, ambientSky.x, ambientSky.y, ambientSky.z);
        glUniform3f(u.ambientGround, ambientGround.x, ambientGround.y, ambientGround.z);

        lightCount = std::min(static_cast<int>(list.localLights.size()), kMaxLights);
        for (int i = 0; i < lightCount; ++i) lightReach[i] = ReachOf(list.localLights[i]);
        uploadedLights = kNoLights;
        UseLights(AllLights());
        stats.localLights = lightCount;

        Vector3 horizon = Horizon(view);
        Vector3 glow = SunGlow();
        glUniform3f(u.fogColor, horizon.x, horizon.y, horizon.z);
        glUniform3f(u.fogSun, glow.x, glow.y, glow.z);
        float fogStart = list.hasSky ? list.sky.fogStart : 0.45f;
        glUniform2f(u.fogRange, view.farClip * fogStart, view.farClip);

        glUniform1i(u.shadowTaps, shadowed ? profile.shadowTaps : 0);
        glUniformMatrix4fv(u.shadowViewProjection, 1, GL_FALSE, shadowVp.data());
        glUniform1f(u.shadowTexel, shadowed ? 1.f / static_cast<float>(shadow.size) : 0.f);
        glUniform1f(u.shadowNormalOffset, texelWorld * 1.5f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowed ? shadow.texture : 0);
        glUniform1i(u.shadowMap, 0);
    }

    Vector3 Horizon(const CameraView& view) const {
        return list.hasSky ? Rgb(list.sky.horizon) : HorizonColor(view.background);
    }

    // The sun's glow in the sky and the fog: warm and wide when it is low, none at night.
    Vector3 SunGlow() const {
        if (!list.hasSky || !list.hasSun || list.sky.sunElevation <= 0) return {};
        float low = 1 - Clamp01(list.sky.sunElevation / 40.f);
        return list.sun.color * (0.12f + 0.3f * low);
    }

    void SetSkyUniforms(const CameraView& view, const QualityProfile& profile, float seconds) {
        float halfHeight = std::tan(view.fieldOfView * kDeg2Rad * 0.5f);
        Vector3 f = view.rotation * Vector3::Forward();
        Vector3 r = view.rotation * Vector3::Right() * (halfHeight * view.aspect);
        Vector3 up = view.rotation * Vector3::Up() * halfHeight;
        Vector3 horizon = Horizon(view);
        Vector3 zenith = list.hasSky ? Rgb(list.sky.zenith) : Rgb(view.background);
        glUniform3f(sky.forward, f.x, f.y, f.z);
        glUniform3f(sky.right, r.x, r.y, r.z);
        glUniform3f(sky.up, up.x, up.y, up.z);
        glUniform3f(sky.zenith, zenith.x, zenith.y, zenith.z);
        glUniform3f(sky.horizon, horizon.x, horizon.y, horizon.z);

        // Only a time-of-day sky has a sun, a moon, stars and clouds; other scenes keep a plain dome.
        bool full = list.hasSky && list.hasSun;
        Vector3 toSun = full ? -list.sun.direction.Normalized() : Vector3::Up();
        Vector3 glow = SunGlow();
        Vector3 disc;
        float discCos = 1;
        if (full && list.sky.sunElevation > 0) {
            disc = list.sun.color * 2.5f;
            disc = {std::min(disc.x, 1.f), std::min(disc.y, 1.f), std::min(disc.z, 1.f)};
            discCos = std::cos(1.4f * kDeg2Rad);
        } else if (full) {
            disc = Vector3{0.85f, 0.88f, 0.95f} * list.sky.stars;  // the moon, once it is dark
            discCos = std::cos(0.9f * kDeg2Rad);
        }
        glUniform3f(sky.toSun, toSun.x, toSun.y, toSun.z);
        glUniform3f(sky.sunGlow, glow.x, glow.y, glow.z);
        glUniform3f(sky.discColor, disc.x, disc.y, disc.z);
        glUniform1f(sky.discCos, discCos);
        glUniform1f(sky.stars, full ? list.sky.stars : 0.f);

        int octaves = full ? profile.cloudOctaves : 0;
        glUniform1i(sky.cloudOctaves, octaves);
        glUniform1f(sky.cloudCover, full ? list.sky.cloudCover : 0.f);
        // Wrapped well inside float precision; the jump back is one frame in hours of play.
        float t = std::fmod(seconds, 20000.f);
        glUniform2f(sky.cloudOffset, t * kCloudDriftX, t * kCloudDriftZ);
        Vector3 ambient = full ? Rgb(list.sky.ambientSky) : Vector3{};
        Vector3 lit = full ? list.sun.color * 0.85f + ambient : Vector3{};
        lit = {std::min(lit.x, 1.f), std::min(lit.y, 1.f), std::min(lit.z, 1.f)};
        Vector3 shade = ambient * 0.9f + horizon * 0.25f;
        glUniform3f(sky.cloudLit, lit.x, lit.y, lit.z);
        glUniform3f(sky.cloudShade, shade.x, shade.y, shade.z);
    }

    // After the opaque scene: only pixels nothing covered (depth still 1) get the sky.
    void DrawSky(const CameraView& view, const QualityProfile& profile, float seconds) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        SetSkyUniforms(view, profile, seconds);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
    }

    void DrawOpaque(const CameraView& view, const QualityProfile& profile) {
        list.Cull(view.frustum, view.position, batches);
        stats.drawn = static_cast<int>(list.shapes.size()) - batches.culled;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // Eye space flips the world's handedness, so outward faces arrive clockwise.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        DrawBatches(batches, profile.meshDetail, true);
    }

    void DrawTransparent(const QualityProfile& profile) {
        if (batches.transparent.empty()) return;
        glUseProgram(sceneProgram);
        UseLights(AllLights());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Far to near; consecutive shapes of one kind (and mesh) go in one draw.
        std::vector<GpuInstance> run;
        for (size_t i = 0; i < batches.transparent.size();) {
            const ShapeItem& first = *batches.transparent[i];
            run.clear();
            while (i < batches.transparent.size() && batches.transparent[i]->kind == first.kind &&
                   batches.transparent[i]->mesh == first.mesh)
                run.push_back(batches.transparent[i++]->gpu);
            if (first.kind == Shape::Kind::Mesh)
                Draw(Mesh(first.mesh), run.data(), run.size());
            else
                Draw(Mesh(profile.meshDetail, static_cast<int>(first.kind)), run.data(), run.size());
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    Impl& s = *impl_;
    s.sceneProgram = LinkProgram(kSceneVertex, kSceneFragment, error);
    if (!s.sceneProgram) return false;
    s.depthProgram = LinkProgram(kDepthVertex, kDepthFragment, error);
    if (!s.depthProgram) return false;
    GLuint p = s.sceneProgram;
    s.u = {glGetUniformLocation(p, "uViewProjection"),  glGetUniformLocation(p, "uCameraPosition"),
           glGetUniformLocation(p, "uSunDirection"),    glGetUniformLocation(p, "uSunColor"),
           glGetUniformLocation(p, "uAmbientSky"),      glGetUniformLocation(p, "uAmbientGround"),
           glGetUniformLocation(p, "uLightCount"),      glGetUniformLocation(p, "uLightPositionRange"),
           glGetUniformLocation(p, "uLightColorInner"), glGetUniformLocation(p, "uLightDirectionOuter"),
           glGetUniformLocation(p, "uFogColor"),        glGetUniformLocation(p, "uFogSun"),
           glGetUniformLocation(p, "uFogRange"),
           glGetUniformLocation(p, "uShadowTaps"),      glGetUniformLocation(p, "uShadowViewProjection"),
           glGetUniformLocation(p, "uShadowTexel"),     glGetUniformLocation(p, "uShadowNormalOffset"),
           glGetUniformLocation(p, "uShadowMap")};
    s.depthViewProjection = glGetUniformLocation(s.depthProgram, "uViewProjection");
    s.skyProgram = LinkProgram(kSkyVertex, kSkyFragment, error);
    if (!s.skyProgram) return false;
    auto sky = [&](const char* name) { return glGetUniformLocation(s.skyProgram, name); };
    s.sky = {sky("uForward"),   sky("uRight"),         sky("uUp"),          sky("uZenith"),
             sky("uHorizon"),   sky("uToSun"),         sky("uSunGlow"),     sky("uDiscColor"),
             sky("uDiscCos"),   sky("uStars"),         sky("uCloudCover"),  sky("uCloudOctaves"),
             sky("uCloudOffset"), sky("uCloudLit"),    sky("uCloudShade")};
    glGenVertexArrays(1, &s.emptyVao);  // core profile draws need a bound vertex array
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    if (!s.skidMarks.Init(error) || !s.particles.Init(error)) return false;
    s.ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    Impl& s = *impl_;
    if (!s.ready) return;
    for (auto& detail : s.meshes)
        for (GpuMesh& mesh : detail) Release(mesh);
    for (auto& [key, entry] : s.sharedMeshes) Release(entry.gpu);
    s.sharedMeshes.clear();
    s.scene.Destroy();
    s.picture.Destroy();
    s.shadow.Destroy();
    s.still.map.Destroy();
    s.still.valid = false;
    s.skidMarks.Shutdown();
    s.particles.Shutdown();
    glDeleteProgram(s.sceneProgram);
    glDeleteProgram(s.depthProgram);
    glDeleteProgram(s.skyProgram);
    glDeleteVertexArrays(1, &s.emptyVao);
    s.sceneProgram = s.depthProgram = s.skyProgram = s.emptyVao = 0;
    s.ready = false;
}

void GlRenderer::RenderScene(Engine& engine, int width, int height) {
    Impl& s = *impl_;
    if (!s.ready || width <= 0 || height <= 0) return;
    s.ReadOptions(engine);
    QualityProfile profile = QualityProfile::For(QualitySettings::LevelOf(engine), s.shadowsOption,
                                                 s.antiAliasingOption, s.maxSamples);
    if (!s.EnsureTargets(width, height, profile)) {
        Log::Error("renderer: cannot create a ", width, "x", height, " render target");
        return;
    }
    s.stats = {};
    s.stats.profile = profile;
    s.stats.profile.msaaSamples = s.scene.samples;
    s.stats.sceneWidth = s.scene.width;
    s.stats.sceneHeight = s.scene.height;

    Camera* camera = Camera::main(engine);
    if (!camera) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
        glViewport(0, 0, s.scene.width, s.scene.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    CameraView view = CameraView::From(*camera, static_cast<float>(width) / static_cast<float>(height));
    s.list.Gather(engine, view, profile.maxLocalLights);
    s.stats.shapes = static_cast<int>(s.list.shapes.size());

    Mat4 shadowVp;
    float texelWorld = 0;
    bool shadowed = s.RenderShadows(view, profile, shadowVp, texelWorld);

    glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
    glViewport(0, 0, s.scene.width, s.scene.height);
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.SetSceneUniforms(view, shadowed, shadowVp, texelWorld, profile);
    s.DrawOpaque(view, profile);
    // Tyre marks lie on the road, so they go before the sky fills what nothing covers; particles
    // are see-through and go last.
    s.stats.drawCalls += s.skidMarks.Draw(engine, view);
    s.DrawSky(view, profile, static_cast<float>(engine.time.time));
    s.DrawTransparent(profile);
    s.stats.drawCalls += s.particles.Draw(engine, view, s.list.hasSun ? s.list.sun.color : Vector3{});
    s.SweepSharedMeshes();
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderer::BeginFramePicture() {
    Impl& s = *impl_;
    if (!s.ready || !s.picture.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.picture.fbo);
    // The blit also resolves multisampling, which GL allows just between rectangles of equal size,
    // so a profile with samples has to keep a resolution scale of 1. Linear filtering matters when
    // a scaled scene is stretched.
    bool sameSize = s.scene.width == s.picture.width && s.scene.height == s.picture.height;
    glBlitFramebuffer(0, 0, s.scene.width, s.scene.height, 0, 0, s.picture.width, s.picture.height,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    // Left bound on purpose: anything drawn before PresentFramePicture becomes part of the
    // picture, and so of a screenshot too.
    glBindFramebuffer(GL_FRAMEBUFFER, s.picture.fbo);
    glViewport(0, 0, s.picture.width, s.picture.height);
}

// Copies pixel for pixel onto the window's framebuffer, so the picture's size should equal the
// window's drawable size. Swapping buffers is left to the caller.
void GlRenderer::PresentFramePicture() {
    Impl& s = *impl_;
    if (!s.ready || !s.picture.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.picture.width, s.picture.height, 0, 0, s.picture.width, s.picture.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns width * height * 4 bytes with the top row first. Presenting does not change the picture,
// so the last frame can be read until the next one replaces it. Without a picture the outputs stay
// untouched.
bool GlRenderer::ReadFramePicture(std::vector<unsigned char>& rgba, int& width, int& height) {
    Impl& s = *impl_;
    if (!s.ready || !s.picture.fbo) return false;
    width = s.picture.width;
    height = s.picture.height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    while (glGetError() != GL_NO_ERROR) {
    }  // only the read below should decide
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> line(row);
    // Swaps rows from the outside in. With an odd height the middle row stays in place: 5 rows
    // swap 0 with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = rgba.data() + y * row;
        unsigned char* b = rgba.data() + (height - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    // Blending lowers the stored alpha as well: a shape with alpha 0.5 over an opaque pixel leaves
    // 0.5 * 0.5 + 0.5 = 0.75, which an image file would show as see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return glGetError() == GL_NO_ERROR;
}

// The reference stays valid as long as the renderer, but its contents change with the next
// RenderScene.
const RenderStats& GlRenderer::stats() const { return impl_->stats; }

}  // namespace gx
