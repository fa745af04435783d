#include "platform/desktop/ParticleRenderer.h"

#include <glad/gl.h>

#include <algorithm>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderList.h"
#include "platform/effects/ParticleBuffer.h"
#include "platform/engine/Engine.h"

namespace gx {
namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iGlow;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vGlow;
void main() {
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPositionSize.w * 0.5);
    vCorner = aCorner;
    vColor = iColor;
    vGlow = iGlow;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Premultiplied alpha. Sparks are unlit with a hot core; smoke takes the scene's light.
const char* const kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vGlow;
out vec4 fragColor;
uniform vec3 uLight;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    bool glow = vGlow > 0.5;
    float a = vColor.a * (glow ? 1.0 - r * r : smoothstep(1.0, 0.25, r));
    vec3 rgb = glow ? mix(vColor.rgb, vec3(1.0, 0.92, 0.6), (1.0 - r) * 0.5) : vColor.rgb * uLight;
    fragColor = vec4(rgb * a, a);
}
)";

}  // namespace

bool ParticleRenderer::Init(std::string& error) {
    program_ = LinkProgram(kVertex, kFragment, error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    right_ = glGetUniformLocation(program_, "uRight");
    up_ = glGetUniformLocation(program_, "uUp");
    light_ = glGetUniformLocation(program_, "uLight");

    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    auto stride = static_cast<GLsizei>(sizeof(Instance));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, glow)));
    for (GLuint i = 1; i <= 3; ++i) glVertexAttribDivisor(i, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Shutdown() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {corners_, instances_};
    glDeleteBuffers(2, buffers);
    if (program_) glDeleteProgram(program_);
    program_ = vao_ = corners_ = instances_ = 0;
}

int ParticleRenderer::Draw(Engine& engine, const CameraView& view, Vector3 sunColor) {
    const ParticleBuffer* particles = engine.FindSystem<ParticleBuffer>();
    if (!program_ || !particles) return 0;
    scratch_.clear();
    particles->ForEachAlive(engine.time.time, [&](const ParticleState& p) {
        scratch_.push_back({{p.position.x, p.position.y, p.position.z},
                            p.size,
                            {p.color.r, p.color.g, p.color.b, Clamp01(p.color.a)},
                            p.glow ? 1.f : 0.f});
    });
    if (scratch_.empty()) return 0;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Instance)),
                 scratch_.data(), GL_STREAM_DRAW);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
    Vector3 right = view.rotation * Vector3::Right(), up = view.rotation * Vector3::Up();
    glUniform3f(right_, right.x, right.y, right.z);
    glUniform3f(up_, up.x, up.y, up.z);
    // Smoke is lit roughly as the road under it: the sky's ambient and some sun.
    Vector3 sky{view.background.r, view.background.g, view.background.b};
    Vector3 light = sky * 0.45f + Vector3{0.1f, 0.1f, 0.1f} + sunColor * 0.55f;
    glUniform3f(light_, std::min(light.x, 1.1f), std::min(light.y, 1.1f), std::min(light.z, 1.1f));

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace gx
