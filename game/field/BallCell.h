#pragma once
#include <cstdint>

// Ball types: the int32 type word of a board cell and of a level-file record.
enum BallType {
    BALL_EMPTY = -1,
    BALL_EXPLOSION = 8,
    BALL_CHANGE_COLOUR = 9,
    BALL_ARROW_LEFT = 10,
    BALL_ARROW_RIGHT = 11,
    BALL_MULTICOLOUR = 12,
    BALL_OBSTACLE = 13,
};

inline constexpr int BALL_COLOURS = 8;      // the ordinary colours are types 0 to 7
inline constexpr int BALL_TYPE_LAST = BALL_OBSTACLE;
// Every ball image has a single sub-frame; the balls dealt and placed carry frame 0.
inline constexpr int BALL_FRAMES = 1;

inline constexpr int BOARD_ROWS = 13;
inline constexpr int BOARD_COLS = 10;
inline constexpr int BOARD_CELLS = BOARD_ROWS * BOARD_COLS;

// One cell of the board; two balls match only when type and frame are both equal.
struct BallCell {
    int32_t type = BALL_EMPTY;
    int32_t frame = 0;

    bool IsEmpty() const { return type == BALL_EMPTY; }
    bool operator==(const BallCell&) const = default;
};

// A cell with a ball type: colour-change marks, queued explosions and the special
// balls next to a landing.
struct CellEvent {
    int32_t column = 0;
    int32_t row = 0;
    int32_t type = BALL_EMPTY;
    int32_t frame = 0;
};

// A ball falling off the board after a pop or a release.
struct FallingBall {
    int32_t type = BALL_EMPTY;
    int32_t frame = 0;
    float gravity = 0.0f;  // pixels per second squared
    float speed = 0.0f;    // downward, pixels per second
    float x = 0.0f;        // top-left corner of the image
    float y = 0.0f;
};

// Drops sparks while it falls after a match made by the multicoloured ball.
struct ParticleEmitter {
    float x = 0.0f;
    float y = 0.0f;
    float timer = 0.0f;     // seconds since the last emission
    float interval = 0.02f; // seconds until the next emission
    int32_t count = 20;     // emissions left
};
