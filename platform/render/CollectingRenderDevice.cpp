/*
 * Records a frame's draws and clears as plain data and sends them to the backend when the scene
 * ends, unless they repeat the frame the target already holds. State and texture calls change one
 * current state; a draw copies its vertices out of the vertex buffer, transforms them and files
 * them in the pending record under that state. EndScene runs pending through Execute and swaps it
 * into last, which the next frame is compared with. A backend that changes a texture's pixels
 * calls ExecuteEarly first, and that rules out the comparison for the frame.
 */
#include "platform/render/CollectingRenderDevice.h"

#include <cstring>
#include <utility>

#include "platform/window/Window.h"
#include "platform/window/WindowQuery.h"

namespace platform {

namespace {

bool SameBytes(const void* a, const void* b, size_t bytes)
{
    // Empty vectors may hand over null pointers, which memcmp must not be given, so zero bytes
    // count as equal without calling it.
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    // Sizes are compared first, so the byte count taken from a also fits b. Bytes are stricter
    // than values: 0.0f and -0.0f differ here, which at worst costs a redraw.
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(T));
}

bool IsIdentity(const Matrix4& m)
{
    const Matrix4 identity = MatrixIdentity();
    // The match must be exact; a matrix off by a rounding error goes through the full transform in
    // AddVertex.
    return SameBytes(&m, &identity, sizeof m);
}

// A frame of red, green, blue bytes, rows from the bottom up, at another size.
void ScaleRgbNearest(const uint8_t* frame, int frameWidth, int frameHeight, uint8_t* rgb, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division picks the source pixel: going from 640 to 320 columns, x = 5 reads
            // column 10. As x stays below width, the result stays below frameWidth.
            const uint8_t* s = &frame[(static_cast<size_t>(y * frameHeight / height) * frameWidth +
                                       static_cast<size_t>(x * frameWidth / width)) * 3];
            uint8_t* d = rgb + (static_cast<size_t>(y) * width + x) * 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
}

}  // namespace

bool operator==(const TextureParams& a, const TextureParams& b)
{
    return a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.addressU == b.addressU &&
           a.addressV == b.addressV;
}

void FrameRecord::Clear()
{
    commands.clear();
    states.clear();
    vertices.clear();
}

bool FrameRecord::SameAs(const FrameRecord& other) const
{
    // Commands hold indices into states and vertices, so equal commands alone could still stand
    // for other colours or positions.
    return SameBytes(commands, other.commands) && SameBytes(states, other.states) &&
           SameBytes(vertices, other.vertices);
}

bool FrameRecord::StartsWithClear() const
{
    // A clear of the depth buffer alone does not count, since the old colours would still show
    // through.
    return !commands.empty() && !commands.front().isDraw && (commands.front().clearFlags & kClearTarget);
}

Matrix4 PixelCentreProjection(const Matrix4& projection)
{
    // Row vectors meet the left matrix first, so the shift is made in pixels before projecting:
    // (10, 20) is projected as (10.5, 20.5).
    return MatrixMultiply(MatrixTranslation(0.5f, 0.5f, 0.0f), projection);
}

bool TexelsReadable(const uint8_t* pixels, int bytesPerPixel, int pitch, int width, int height)
{
    // For 5 pixels of 3 bytes the pitch must be at least 15; a negative pitch fails the same test.
    return pixels && (bytesPerPixel == 3 || bytesPerPixel == 4) && width > 0 && height > 0 &&
           pitch >= width * bytesPerPixel;
}

RenderDeviceStats GetRenderDeviceStats(const IRenderDevice* device)
{
    auto* collecting = dynamic_cast<const CollectingRenderDevice*>(device);
    // A null device or one of another class makes the cast null and gives the zeroed counters.
    return collecting ? collecting->Stats() : RenderDeviceStats{};
}

CollectingRenderDevice::CollectingRenderDevice(Window* window, int frameWidth, int frameHeight)
    : pWindow(window), iFrameWidth(frameWidth), iFrameHeight(frameHeight), pacer(GetRefreshRate(window))
{
    for (Matrix4& m : amTransform)
        m = MatrixIdentity();
    // bModelViewIdentity starts out true, so the product has to start as the identity to agree
    // with it.
    mModelView = MatrixIdentity();
    current.projection = MatrixIdentity();
}

// States and transforms only change what the next draws are recorded with.
void CollectingRenderDevice::SetRenderState(RenderState state, int value)
{
    switch (state) {
    case RenderState::ZEnable: current.depthTest = value ? 1 : 0; break;
    case RenderState::CullMode: current.cullFace = value == kCullNone ? 0 : 1; break;
    case RenderState::Lighting: break;  // no lights are ever set up; vertex colours are used as given
    case RenderState::AlphaBlendEnable: current.blend = value ? 1 : 0; break;
    case RenderState::SrcBlend: current.srcBlend = value; break;
    case RenderState::DestBlend: current.destBlend = value; break;
    }
}

void CollectingRenderDevice::SetTextureStageState(int stage, StageState state, int value)
{
    if (stage != 0)
        return;
    switch (state) {
    case StageState::AlphaOp: current.alphaOp = value; break;
    case StageState::AlphaArg1: current.alphaArg1 = value; break;
    case StageState::AlphaArg2: current.alphaArg2 = value; break;
    case StageState::MinFilter: current.params.minFilter = value; break;
    case StageState::MagFilter: current.params.magFilter = value; break;
    case StageState::AddressU: current.params.addressU = value; break;
    case StageState::AddressV: current.params.addressV = value; break;
    }
}

void CollectingRenderDevice::SetTransform(TransformKind kind, const Matrix4& matrix)
{
    amTransform[static_cast<int>(kind)] = matrix;
    if (kind == TransformKind::Projection) {
        current.projection = matrix;
    } else {
        // World stands on the left because vertices are row vectors: world moves them first, then
        // view. Forming the product here leaves one matrix per vertex for AddVertex, or none when
        // it is the identity.
        mModelView = MatrixMultiply(amTransform[static_cast<int>(TransformKind::World)],
                                    amTransform[static_cast<int>(TransformKind::View)]);
        bModelViewIdentity = IsIdentity(mModelView);
    }
}

bool CollectingRenderDevice::CreateVertexBuffer(int bytes)
{
    if (bytes <= 0)
        return false;
    // Pointers from an earlier LockVertexBuffer end here, as assign may move the storage.
    vBuffer.assign(static_cast<size_t>(bytes), 0);
    bHasBuffer = true;
    return true;
}

void CollectingRenderDevice::ReleaseVertexBuffer()
{
    vBuffer.clear();
    bHasBuffer = false;
}

void* CollectingRenderDevice::LockVertexBuffer()
{
    return bHasBuffer ? vBuffer.data() : nullptr;
}

// The draw's vertices are copied into the frame, moved by the model-view transform and
// spread into triangles, so that it joins the previous draw when both are made in the
// same state.
void CollectingRenderDevice::DrawPrimitive(int type, int startVertex, int primitiveCount)
{
    // AddVertex copies a whole RenderVertex at each index, so with a shorter stride the last copy
    // could run past the buffer.
    if (!bHasBuffer || primitiveCount <= 0 || iStride < static_cast<int>(sizeof(RenderVertex)))
        return;
    bool strip = type == kPrimitiveTriangleStrip;
    // Two triangles take 4 vertices as a strip and 6 as a list.
    int count = strip ? primitiveCount + 2 : primitiveCount * 3;
    int capacity = static_cast<int>(vBuffer.size()) / iStride;
    if (startVertex < 0 || startVertex + count > capacity)
        return;
    // Comparing with the newest state alone keeps this cheap: draws in states A, B, A store three
    // entries.
    if (pending.states.empty() || !SameBytes(&pending.states.back(), &current, sizeof current))
        pending.states.push_back(current);
    int32_t state = static_cast<int32_t>(pending.states.size() - 1);
    int32_t first = static_cast<int32_t>(pending.vertices.size());
    if (strip) {
        // Every other triangle of a strip is wound the other way round, as GL does.
        for (int t = 0; t < primitiveCount; ++t) {
            // With startVertex 0 and two triangles, the strip adds 0, 1, 2 and then 2, 1, 3.
            int a = startVertex + t, b = a + 1;
            if (t % 2)
                std::swap(a, b);
            AddVertex(a);
            AddVertex(b);
            AddVertex(startVertex + t + 2);
        }
    } else {
        for (int i = 0; i < count; ++i)
            AddVertex(startVertex + i);
    }
    int32_t added = static_cast<int32_t>(pending.vertices.size()) - first;
    // The new vertices directly follow the previous run's, so raising its count covers them. A
    // clear in between ends the run, because the last command is then not a draw.
    if (!pending.commands.empty() && pending.commands.back().isDraw && pending.commands.back().state == state) {
        pending.commands.back().count += added;
        return;
    }
    FrameCommand command;
    command.isDraw = 1;
    command.state = state;
    command.first = first;
    command.count = added;
    pending.commands.push_back(command);
}

void CollectingRenderDevice::AddVertex(int index)
{
    RenderVertex v;
    // Copying bytes works at a stride that does not suit RenderVertex's alignment.
    std::memcpy(&v, vBuffer.data() + static_cast<size_t>(index) * static_cast<size_t>(iStride), sizeof v);
    if (!bModelViewIdentity) {
        // The drawing layer's transforms are affine: no division by w.
        const Matrix4& m = mModelView;
        float x = v.x, y = v.y, z = v.z;
        v.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
        v.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
        v.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    }
    pending.vertices.push_back(v);
}

void CollectingRenderDevice::SetTexture(int stage, TextureId texture)
{
    if (stage != 0)
        return;
    // An unknown name is recorded as no texture, so backends do not meet it in a state.
    if (texture && !HasTexture(texture))
        texture = 0;
    current.texture = texture;
}

void CollectingRenderDevice::Clear(uint32_t flags, uint32_t colour, float z, int)
{
    if (!(flags & (kClearTarget | kClearZBuffer)))
        return;
    FrameCommand command;
    command.clearColour = colour;
    command.clearFlags = flags;
    command.clearZ = z;
    pending.commands.push_back(command);
}

// The frame is drawn now, unless it is the one drawn last: then the target already
// holds it.
void CollectingRenderDevice::EndScene()
{
    // A frame without an opening clear is drawn even when it repeats, because blending it over its
    // own result could change the pixels.
    if (!bLastValid || bExecutedEarly || !pending.StartsWithClear() || !pending.SameAs(last)) {
        // The target holds the last frame unless part of this one went to it before.
        Run(pending, bLastValid && !bExecutedEarly ? &last : nullptr);
        std::swap(pending, last);
        // Part of the frame went to the target before; the rest alone does not describe it.
        bLastValid = !bExecutedEarly;
        bFrameChanged = true;
    }
    // After a swap, pending holds the older frame; clearing it keeps the vectors' storage for the
    // next one.
    pending.Clear();
    bExecutedEarly = false;
}

void CollectingRenderDevice::ExecuteEarly()
{
    if (pending.Empty())
        return;
    // No previous frame is passed: last no longer matches the target once a part of this frame is
    // drawn.
    Run(pending, nullptr);
    pending.Clear();
    bExecutedEarly = true;
    bFrameChanged = true;
}

void CollectingRenderDevice::Run(const FrameRecord& frame, const FrameRecord* previous)
{
    if (frame.Empty())
        return;
    Execute(frame, previous);
    ++stats.iFramesDrawn;
}

void CollectingRenderDevice::TextureGone(TextureId texture)
{
    if (current.texture == texture)
        current.texture = 0;
    bLastValid = false;  // its name may come back for another texture
}

void CollectingRenderDevice::DropFrames()
{
    pending.Clear();
    last.Clear();
    bLastValid = false;
    vBuffer.clear();
    bHasBuffer = false;
}

void CollectingRenderDevice::EndOpenScene()
{
    // A frame wholly sent early leaves pending empty, yet EndScene must still run to reset
    // bExecutedEarly, or the flag would carry into the next frame.
    if (!pending.Empty() || bExecutedEarly)
        EndScene();
}

bool CollectingRenderDevice::TakeFrameChanged()
{
    bool changed = bFrameChanged;
    bFrameChanged = false;
    return changed;
}

void CollectingRenderDevice::ReadPixels(uint8_t* rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    if (width == iFrameWidth && height == iFrameHeight) {
        ReadFrame(rgb);
        return;
    }
    std::vector<uint8_t> frame(static_cast<size_t>(iFrameWidth) * static_cast<size_t>(iFrameHeight) * 3);
    ReadFrame(frame.data());
    ScaleRgbNearest(frame.data(), iFrameWidth, iFrameHeight, rgb, width, height);
}

bool CollectingRenderDevice::WindowLost(int width, int height)
{
    unsigned exposures = pWindow ? pWindow->uExposures : 0;
    // The stored size starts at -1 x -1, which makes the first call report a loss for a real
    // window size.
    if (width == iWindowWidth && height == iWindowHeight && exposures == uSeenExposures)
        return false;
    iWindowWidth = width;
    iWindowHeight = height;
    uSeenExposures = exposures;
    return true;
}

}  // namespace platform
