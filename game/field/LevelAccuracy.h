#pragma once
#include <cstdint>

// A level's accuracy in percent, hits / shots x 100 rounded half away from zero. A
// level won without a shot has no accuracy to speak of and counts as 0.
int32_t LevelAccuracy(int32_t hits, int32_t shots);
