#pragma once
// 4 x 4 matrices for row vectors (a point is multiplied from the left, so in A x B
// the transform A applies first), with the helpers the drawing layer builds from.

namespace platform {

struct Matrix4 {
    float m[4][4];
};

Matrix4 MatrixIdentity();
// out = a x b.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
Matrix4 MatrixScaling(float sx, float sy, float sz);
Matrix4 MatrixTranslation(float x, float y, float z);
Matrix4 MatrixRotationX(float radians);
Matrix4 MatrixRotationY(float radians);
Matrix4 MatrixRotationZ(float radians);
// Left-handed orthographic projection of a width x height view centred on the origin.
Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar);
// The point (x, y, z, 1) times m, divided by w.
void TransformPoint(const Matrix4& m, float x, float y, float z, float& ox, float& oy, float& oz);

}  // namespace platform
