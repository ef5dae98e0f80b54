/*
 * Runs a fixed pool of fading squares. Emit claims inactive slots and has Spawn roll their start
 * values, Update moves and fades them and frees a slot when its alpha runs out, and Draw sends the
 * active ones as triangles. iLive has to match the number of active flags, since Update and Draw
 * return at once when it is 0. Init comes before any other setup call, because it resets texture,
 * motion, colours and pool, and it alone gives fDecay a value that lets particles fade.
 */
#include "game/field/CParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/core/CEngine.h"

namespace {

// A random value from 0 up to x - 0.01, from the 15-bit generator.
float RandomBelow(float x)
{
    // An x of 0 gives 0 down to -0.01 instead of exactly 0, which matters to callers that pass an
    // empty range.
    return static_cast<float>(Random()) * (x - 0.01f) / static_cast<float>(RANDOM_MAX);
}

}  // namespace

// At least one slot, because Emit takes its index modulo the capacity.
CParticleSystem::CParticleSystem(int capacity) : particles(capacity > 0 ? capacity : 1) {}

void CParticleSystem::Init()
{
    vSpawnArea[0] = 10.0f;
    vSpawnArea[1] = 10.0f;
    vSpawnArea[2] = 0.0f;
    for (float& v : vFixedVelocity)
        v = 0.0f;
    for (int i = 0; i < 4; ++i) {
        fColourMin[i] = 1.0f;
        fColourMax[i] = 1.0f;
    }
    iMinSize = 10;
    iMaxSize = 10;
    // A negative speed makes Spawn use vFixedVelocity unless motion is on.
    fSpeed = -1.0f;
    iNext = 0;
    bRandomColour = 0;
    bMotion = 0;
    iBlendSrc = 770;
    iBlendDst = 1;
    texture = TextureHandle{};
    bOwnsTexture = 0;
    for (Particle& p : particles)
        p = Particle{};
    // The time step is read once, here. At 1.7 alpha per second, start values of 0.5 to just under
    // 1 last roughly 0.3 to 0.6 seconds.
    fDecay = 1.7f * CEngine::fTimeStep;
    iLive = 0;
}

void CParticleSystem::SetSize(int w, int h)
{
    vSpawnArea[0] = static_cast<float>(w);
    vSpawnArea[1] = static_cast<float>(h);
    vSpawnArea[2] = 0.0f;
}

void CParticleSystem::SetMotion(float ax, float ay, float sx, float sy)
{
    bMotion = 1;
    vAcceleration[0] = ax;
    vAcceleration[1] = ay;
    vAcceleration[2] = 0.0f;
    vSpread[0] = sx;
    vSpread[1] = sy;
    vSpread[2] = 0.0f;
}

void CParticleSystem::SetColourRange(float rMin, float rMax, float gMin, float gMax, float bMin, float bMax)
{
    fColourMin[0] = rMin;
    fColourMax[0] = rMax;
    fColourMin[1] = gMin;
    fColourMax[1] = gMax;
    fColourMin[2] = bMin;
    fColourMax[2] = bMax;
    bRandomColour = 1;
}

void CParticleSystem::Spawn(Particle& p)
{
    p.active = 1;
    const float w = vSpawnArea[0];
    const float h = vSpawnArea[1];
    // The area is centred on the emitter in whole-pixel offsets: a width of 10 gives 0 to 9, less
    // 5, so -5 to 4.
    p.x = vEmitterPos[0] + (std::trunc(RandomBelow(std::trunc(w))) - w / 2.0f);
    p.y = vEmitterPos[1] + (std::trunc(RandomBelow(std::trunc(h))) - h / 2.0f);
    p.z = vEmitterPos[2];
    // Motion wins over fSpeed. Such a particle starts at rest and gains its speed in Update.
    if (bMotion) {
        p.vx = p.vy = p.vz = 0.0f;
        // A spread of 0 takes the plain acceleration, as RandomBelow(0) would pull it slightly
        // negative. Otherwise the value lies around the centre: 0.2 with spread 0.1 gives 0.1 to
        // 0.29.
        p.ax = std::fabs(vSpread[0]) < 0.00001f ? vAcceleration[0]
                                                : RandomBelow(2.0f * vSpread[0]) + vAcceleration[0] - vSpread[0];
        p.ay = std::fabs(vSpread[1]) < 0.00001f ? vAcceleration[1]
                                                : RandomBelow(2.0f * vSpread[1]) + vAcceleration[1] - vSpread[1];
        p.az = 0.0f;
    } else if (fSpeed > -0.1f) {
        // Either direction is possible: a speed of 2 gives -2 to 1.99 on each axis.
        p.vx = RandomBelow(2.0f * fSpeed) - fSpeed;
        p.vy = RandomBelow(2.0f * fSpeed) - fSpeed;
        p.vz = 0.0f;
    } else {
        p.vx = vFixedVelocity[0];
        p.vy = vFixedVelocity[1];
        p.vz = 0.0f;
    }
    p.size = static_cast<float>(iMinSize) + RandomBelow(static_cast<float>(iMaxSize - iMinSize));
    if (bRandomColour) {
        p.r = fColourMin[0] + RandomBelow(fColourMax[0] - fColourMin[0]);
        p.g = fColourMin[1] + RandomBelow(fColourMax[1] - fColourMin[1]);
        p.b = fColourMin[2] + RandomBelow(fColourMax[2] - fColourMin[2]);
        // Alpha doubles as lifetime, so this random start between 0.5 and 1 keeps particles of one
        // burst from vanishing together.
        p.a = (static_cast<float>(Random()) * 49.99f / static_cast<float>(RANDOM_MAX) + 50.0f) / 100.0f;
    } else {
        p.r = fColourMin[0];
        p.g = fColourMin[1];
        p.b = fColourMin[2];
        p.a = (50.0f + std::trunc(static_cast<float>(Random()) * 49.99f / static_cast<float>(RANDOM_MAX))) / 100.0f;
    }
}

void CParticleSystem::Emit(int count)
{
    const int n = GetCapacity();
    if (count <= 0)
        return;
    // iNext is a public field, so a value outside the pool restarts the search at slot 0.
    int start = iNext;
    if (start < 0 || start >= n)
        start = 0;
    int emitted = 0;
    int last = -1;
    int i = start;
    // Goes round the pool once at most. With 4 slots and a start of 3 it visits 3, 0, 1, 2 and
    // stops; whatever part of count found no free slot is dropped.
    do {
        Particle& p = particles[i];
        if (!p.active) {
            ++iLive;
            ++emitted;
            Spawn(p);
            last = i;
            if (emitted >= count)
                break;
        }
        i = (i + 1) % n;
    } while (i != start);
    // Remembers the last slot filled, so the next search begins beside the newest particles. A
    // full pool leaves it unchanged.
    if (last >= 0)
        iNext = last;
}

void CParticleSystem::Update(float step)
{
    (void)step;
    if (iLive == 0)
        return;
    for (Particle& p : particles) {
        if (!p.active)
            continue;
        // Velocity changes before position, so a particle at rest already moves in its first step.
        if (bMotion) {
            p.vx += p.ax;
            p.vy += p.ay;
            p.vz += p.az;
        }
        p.x += p.vx;
        p.y += p.vy;
        p.z += p.vz;
        p.a -= fDecay;
        // Particles under acceleration are also freed below y 480, which returns their slots
        // before they have faded.
        if (p.a < 0.0f || (bMotion && p.y > 480.0f)) {
            p.active = 0;
            --iLive;
        }
    }
}

bool CParticleSystem::SetTexture(const TextureHandle& handle, float left, float top, float right, float bottom)
{
    texture = handle;
    fTexLeft = left;
    fTexTop = top;
    fTexRight = right;
    fTexBottom = bottom;
    // The handle is only borrowed, so ReleaseTexture will leave it alone.
    bOwnsTexture = 0;
    return true;
}

void CParticleSystem::ReleaseTexture()
{
    if (!bOwnsTexture)
        return;
    CTextures::Instance()->DeleteTexture(texture);
    bOwnsTexture = 0;
}

void CParticleSystem::Draw()
{
    if (iLive == 0)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->EnsureTransforms();
    CTextures::Instance()->Bind(texture);
    gfx->Enable(0x0BE2);  // GL_BLEND
    gfx->BlendFunc(iBlendSrc, iBlendDst);
    gfx->Begin(4);  // GL_TRIANGLES
    for (const Particle& p : particles) {
        if (!p.active)
            continue;
        // size is half the width: x 100 and size 10 span 89.5 to 109.5.
        const float l = p.x - p.size - 0.5f, r = p.x + p.size - 0.5f;
        const float t = p.y - p.size - 0.5f, b = p.y + p.size - 0.5f;
        gfx->Color4f(p.r, p.g, p.b, p.a);
        // Two triangles per square, six vertices, sharing the edge from bottom left to top right.
        gfx->TexCoord2f(fTexLeft, fTexTop);
        gfx->Vertex2f(l, t);
        gfx->TexCoord2f(fTexLeft, fTexBottom);
        gfx->Vertex2f(l, b);
        gfx->TexCoord2f(fTexRight, fTexTop);
        gfx->Vertex2f(r, t);
        gfx->TexCoord2f(fTexRight, fTexTop);
        gfx->Vertex2f(r, t);
        gfx->TexCoord2f(fTexLeft, fTexBottom);
        gfx->Vertex2f(l, b);
        gfx->TexCoord2f(fTexRight, fTexBottom);
        gfx->Vertex2f(r, b);
    }
    gfx->End();
}
