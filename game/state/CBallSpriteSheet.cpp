#include "game/state/CBallSpriteSheet.h"

CBallSpriteSheet BallSprites;
