#include "game/driving/CrashEffects.h"

#include <cmath>

#include "game/driving/ChaseCameraFeel.h"
#include "platform/effects/ParticleBuffer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace gx {

float CrashEffects::Strength(float impact) const {
    if (!(impact >= sparkImpact)) return 0;
    return 0.15f + 0.85f * Clamp01((impact - sparkImpact) / std::max(0.01f, fullImpact - sparkImpact));
}

float CrashEffects::Impact(const Collision& collision) {
    Vector3 normal =
        collision.contacts.empty() ? collision.relativeVelocity.Normalized() : collision.contacts[0].normal;
    float impact = std::fabs(Vector3::Dot(collision.relativeVelocity, normal));
    return std::isfinite(impact) ? impact : 0.f;
}

void CrashEffects::OnCollision(const Collision& collision) {
    float strength = Strength(Impact(collision));
    if (strength <= 0) return;
    double now = engine().time.time;
    if (now - lastBurst_ < interval) return;
    lastBurst_ = now;
    Sparks(collision, strength);
    if (Camera* camera = Camera::main(engine()))
        if (auto* feel = camera->GetComponent<ChaseCameraFeel>(); feel && feel->Follows(gameObject()))
            feel->AddShake(strength);
}

void CrashEffects::Sparks(const Collision& collision, float strength) {
    ParticleBuffer& particles = engine().System<ParticleBuffer>();
    Vector3 carVelocity;
    if (auto* body = GetComponent<Rigidbody>()) carVelocity = body->velocity();
    int count =
        minSparks + static_cast<int>(std::lround(strength * static_cast<float>(maxSparks - minSparks)));
    const auto& contacts = collision.contacts;
    for (int i = 0; i < count; ++i) {
        // Spread over every point that touched.
        const ContactPoint* contact =
            contacts.empty() ? nullptr : &contacts[static_cast<size_t>(i) % contacts.size()];
        Vector3 at = contact ? contact->point : transform().position();
        // The normal turned towards this car: sparks skid along the struck face and off it.
        Vector3 normal = contact ? contact->normal.Normalized() : Vector3::Up();
        if (Vector3::Dot(normal, transform().position() - at) < 0) normal = normal * -1.f;
        Vector3 random{particles.Jitter(-1, 1), particles.Jitter(-1, 1), particles.Jitter(-1, 1)};
        Vector3 along = random - normal * Vector3::Dot(random, normal);
        Vector3 dir = along.Normalized() + normal * particles.Jitter(0.1f, 0.6f) +
                      Vector3{0, particles.Jitter(0.2f, 0.9f), 0};
        Particle p;
        p.origin =
            at + normal * 0.1f + along.Normalized() * particles.Jitter(0, 0.35f);  // a shower, not a point
        p.velocity = dir.Normalized() * (particles.Jitter(3, 8) * (0.6f + strength)) + carVelocity * 0.15f;
        p.gravity = 9.81f;
        p.drag = 0.8f;
        p.life = particles.Jitter(0.35f, 0.8f);
        p.startSize = particles.Jitter(0.16f, 0.28f);
        p.endSize = 0.05f;
        p.color = {1, particles.Jitter(0.6f, 0.85f), 0.25f, 1};
        p.glow = true;
        p.born = engine().time.time;
        particles.Emit(p);
    }
}

}  // namespace gx
