#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/CTextures.h"


// One particle of a CParticleSystem; alpha is its remaining life.
struct Particle {
    uint8_t active = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float ax = 0.0f, ay = 0.0f, az = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 0.0f;
    float size = 0.0f;  // half-width of the square
};

// A fixed pool of textured squares that appear around an emitter position, move and
// fade. Motion and fading are counted per Update call, which the play field makes once
// per fixed step, so every rate is given per step.
class CParticleSystem {
public:
    explicit CParticleSystem(int capacity);

    void Init();
    bool SetTexture(const TextureHandle& texture, float left, float top, float right, float bottom);
    void SetSize(int w, int h);
    void SetMotion(float ax, float ay, float sx, float sy);
    void SetColourRange(float rMin, float rMax, float gMin, float gMax, float bMin, float bMax);
    // Activates up to count free particles; never allocates.
    void Emit(int count);
    // One fixed step; the argument scales nothing.
    void Update(float step);
    // All live particles in one batch of triangles.
    void Draw();
    void ReleaseTexture();

    int GetCapacity() const { return static_cast<int>(particles.size()); }
    int GetLive() const { return iLive; }
    const Particle& GetParticle(int i) const { return particles[i]; }

    float vEmitterPos[3] = {0.0f, 0.0f, 0.0f};
    float vSpawnArea[3] = {10.0f, 10.0f, 0.0f};
    float vFixedVelocity[3] = {0.0f, 0.0f, 0.0f};
    float vAcceleration[3] = {0.0f, 0.0f, 0.0f};
    float vSpread[3] = {0.0f, 0.0f, 0.0f};
    float fColourMin[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float fColourMax[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t iMinSize = 10;
    int32_t iMaxSize = 10;
    float fSpeed = -1.0f;
    int32_t iNext = 0;
    uint8_t bRandomColour = 0;
    uint8_t bMotion = 0;
    int32_t iBlendSrc = 770;  // source alpha
    int32_t iBlendDst = 1;    // one: additive
    TextureHandle texture;
    uint8_t bOwnsTexture = 0;
    float fDecay = 0.0f;      // alpha lost per update
    float fTexLeft = 0.0f, fTexTop = 0.0f, fTexRight = 1.0f, fTexBottom = 1.0f;

private:
    void Spawn(Particle& p);

    std::vector<Particle> particles;
    int32_t iLive = 0;
};
