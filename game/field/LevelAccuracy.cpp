#include "game/field/LevelAccuracy.h"

#include <cmath>

int32_t LevelAccuracy(int32_t hits, int32_t shots)
{
    if (shots <= 0)
        return 0;
    const double a = static_cast<double>(hits) / static_cast<double>(shots) * 100.0;
    const double rounded = std::trunc(a > 0.0 ? a + 0.5 : a - 0.5);
    // Hits beyond the shots (a damaged saved game) still give a number an int holds.
    if (rounded > 1e9)
        return 1000000000;
    if (rounded < -1e9)
        return -1000000000;
    return static_cast<int32_t>(rounded);
}
