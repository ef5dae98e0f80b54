/*
 * Component-wise arithmetic: the compound operators change the vector in place and return it for
 * chaining, the others build a new one.
 */
#include "engine/gfx/CVec3.h"

#include <cmath>

CVec3& CVec3::operator+=(const CVec3& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

CVec3& CVec3::operator*=(float f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

CVec3& CVec3::operator/=(float f)
{
    x /= f;
    y /= f;
    z /= f;
    return *this;
}

CVec3 CVec3::operator-(const CVec3& other) const
{
    return CVec3(x - other.x, y - other.y, z - other.z);
}

CVec3 CVec3::operator*(float f) const
{
    return CVec3(x * f, y * f, z * f);
}

float CVec3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

// Saves the square root when lengths are only compared: (3, 4, 0) gives 25, Length gives 5.
float CVec3::LengthSquared() const
{
    return x * x + y * y + z * z;
}
