#pragma once
#include <cstdint>

// The points of one row of the end-of-level sweep, sent by address with MSG_ADD_SCORE
// and handed back to CPlayField::AddScore; it lives only while the message travels.
struct ScoreAward {
    int32_t iPoints = 0;
    float fX = 0.0f;  // centre of the floating number
    float fY = 0.0f;
};
