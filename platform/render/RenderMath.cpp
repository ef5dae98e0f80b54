/*
 * Builds the matrices of the drawing layer, multiplies them and applies them to points. Vectors
 * are rows, so a translation sits in row 3. The scaling, translation and rotation builders start
 * from the identity and change only the entries they need.
 */
#include "platform/render/RenderMath.h"

#include <cmath>

namespace platform {

Matrix4 MatrixIdentity()
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Matrix4 MatrixScaling(float sx, float sy, float sz)
{
    Matrix4 r = MatrixIdentity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix4 MatrixTranslation(float x, float y, float z)
{
    Matrix4 r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// A positive quarter turn takes +y to +z; about Y it takes +z to +x, and about Z +x to +y.
Matrix4 MatrixRotationX(float a)
{
    Matrix4 r = MatrixIdentity();
    float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 MatrixRotationY(float a)
{
    Matrix4 r = MatrixIdentity();
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 MatrixRotationZ(float a)
{
    Matrix4 r = MatrixIdentity();
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// Maps depth zNear to 0 and zFar to 1: with 1 and 101, z = 51 gives 0.51 - 0.01 = 0.5. Width,
// height and zFar - zNear are divisors and must not be zero.
Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    Matrix4 r{};
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

void TransformPoint(const Matrix4& m, float x, float y, float z, float& ox, float& oy, float& oz)
{
    float v[4] = {x, y, z, 1.0f};
    float o[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            o[j] += v[k] * m.m[k][j];
    // A w of zero counts as 1, so the point comes back undivided.
    float w = o[3] != 0.0f ? o[3] : 1.0f;
    ox = o[0] / w;
    oy = o[1] / w;
    oz = o[2] / w;
}

}  // namespace platform
