#include "platform/desktop/SkidMarkRenderer.h"

#include <glad/gl.h>

#include <algorithm>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderList.h"
#include "platform/effects/SkidMarkBuffer.h"
#include "platform/engine/Engine.h"

namespace gx {
namespace {

constexpr int kQuads = SkidMarkBuffer::kCapacity;

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aStrength;
layout(location = 2) in float aBorn;
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uHold;
uniform float uFade;
out float vAlpha;
void main() {
    float age = uTime - aBorn;
    float fade = uFade > 0.0 ? clamp(1.0 - (age - uHold) / uFade, 0.0, 1.0) : step(age, uHold);
    vAlpha = age < 0.0 ? 0.0 : aStrength * fade;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in float vAlpha;
out vec4 fragColor;
void main() {
    if (vAlpha <= 0.003) discard;
    fragColor = vec4(0.035, 0.035, 0.04, vAlpha * 0.8);
}
)";

}  // namespace

bool SkidMarkRenderer::Init(std::string& error) {
    program_ = LinkProgram(kVertex, kFragment, error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    time_ = glGetUniformLocation(program_, "uTime");
    hold_ = glGetUniformLocation(program_, "uHold");
    fade_ = glGetUniformLocation(program_, "uFade");

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Zeroed: quads not yet written have no strength and are discarded.
    std::vector<Vertex> empty(static_cast<size_t>(kQuads) * 4, Vertex{{0, 0, 0}, 0, 0});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(empty.size() * sizeof(Vertex)), empty.data(),
                 GL_DYNAMIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, strength)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, born)));
    std::vector<uint32_t> index;
    index.reserve(static_cast<size_t>(kQuads) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(kQuads); ++q)
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) index.push_back(q * 4 + corner);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint32_t)),
                 index.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

void SkidMarkRenderer::Shutdown() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vertices_, indices_};
    glDeleteBuffers(2, buffers);
    if (program_) glDeleteProgram(program_);
    program_ = vao_ = vertices_ = indices_ = 0;
    uploaded_ = 0;
}

void SkidMarkRenderer::Upload(const SkidMarkBuffer& marks) {
    if (marks.generation() != generation_ || marks.serial() < uploaded_) {
        // Cleared (or another engine's buffer): what is on the GPU belongs to marks that are gone.
        generation_ = marks.generation();
        size_t stale = static_cast<size_t>(std::min<uint64_t>(uploaded_, kQuads));
        if (stale > 0) {
            scratch_.assign(stale * 4, Vertex{{0, 0, 0}, 0, 0});
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)),
                            scratch_.data());
        }
        uploaded_ = 0;
    }
    uint64_t serial = marks.serial();
    if (serial == uploaded_) return;
    uint64_t from = std::max(uploaded_, serial > static_cast<uint64_t>(kQuads) ? serial - kQuads : 0);
    const auto& quads = marks.quads();
    // Copy in ring order, one contiguous run at a time.
    while (from < serial) {
        size_t start = static_cast<size_t>(from % kQuads);
        size_t run = static_cast<size_t>(std::min<uint64_t>(serial - from, kQuads - start));
        scratch_.clear();
        for (size_t i = start; i < start + run; ++i) {
            const SkidMarkBuffer::Quad& q = quads[i];
            for (const Vector3& c : q.corners)
                scratch_.push_back({{c.x, c.y, c.z}, q.strength, static_cast<float>(q.born)});
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start * 4 * sizeof(Vertex)),
                        static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data());
        from += run;
    }
    uploaded_ = serial;
}

int SkidMarkRenderer::Draw(Engine& engine, const CameraView& view) {
    const SkidMarkBuffer* marks = engine.FindSystem<SkidMarkBuffer>();
    if (!program_ || !marks) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    Upload(*marks);
    auto count = static_cast<GLsizei>(std::min<uint64_t>(marks->serial(), kQuads));
    if (count == 0) {
        glBindVertexArray(0);
        return 0;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
    glUniform1f(time_, static_cast<float>(engine.time.time));
    glUniform1f(hold_, marks->holdSeconds);
    glUniform1f(fade_, marks->fadeSeconds);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // on the road, never under it
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
    return 1;
}

}  // namespace gx
