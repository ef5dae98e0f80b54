/*
 * Three floats that start at zero, with the setters inline and the arithmetic defined out of line.
 */
#pragma once

// A three-component vector for motion and particles.
class CVec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVec3() = default;
    CVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    void Set(const float& ax, const float& ay, const float& az)
    {
        x = ax;
        y = ay;
        z = az;
    }
    CVec3& operator=(const CVec3& other) = default;
    CVec3(const CVec3& other) = default;
    CVec3& operator+=(const CVec3& other);
    CVec3& operator*=(float f);
    // The divisor must not be zero, or the components become infinite or NaN.
    CVec3& operator/=(float f);
    CVec3 operator-(const CVec3& other) const;
    CVec3 operator*(float f) const;
    float Length() const;
    float LengthSquared() const;
};
