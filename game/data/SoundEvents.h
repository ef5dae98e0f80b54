#pragma once
#include "engine/sound/CSoundEffect.h"

// The game's named sound events, loaded once at start-up from the sound file of the
// event's name (".wav", else ".ogg"). An event that is not loaded plays silently.
extern CSoundEffect SFX_POWERUP_EXPLOSION;
extern CSoundEffect SFX_POWERUP_CHANGECOLOR;
extern CSoundEffect SFX_POWERUP_ARROW;
extern CSoundEffect SFX_POWERUP_MULTICOLORBALL;
extern CSoundEffect SFX_FIRE_BALL;
extern CSoundEffect SFX_BALL_STICK;
extern CSoundEffect SFX_LEVEL_DONE;
extern CSoundEffect SFX_SWAP_BALL;
extern CSoundEffect SFX_MOVE_LEVEL_DOWN;
extern CSoundEffect SFX_COUNTDOWN;
extern CSoundEffect SFX_BALL_HIT_OBSTACLE;
extern CSoundEffect SFX_SHAKE_LEVEL;
extern CSoundEffect SFX_GAME_OVER;
extern CSoundEffect SFX_COMBO;
extern CSoundEffect SFX_EXTRA_LIFE;
extern CSoundEffect SFX_LEVEL_DONE_PERFECT;
extern CSoundEffect SFX_POWERUP_ARROW_EACH_BALL_HIT;
extern CSoundEffect SFX_BALL_REMOVE_MULTIBALL;
extern CSoundEffect SFX_POWERUP_MULTICOLORBALL_MISSED;
extern CSoundEffect SFX_BALL_REMOVE;
extern CSoundEffect SFX_POWERUP_EXPLOSION_SMALL;
extern CSoundEffect SFX_POWERUP_MULTICOLORBALL_ARRIVED;
extern CSoundEffect SFX_GAME_DONE;
extern CSoundEffect SFX_MENU_MOUSE_OVER_ITEM;
extern CSoundEffect SFX_MENU_EXECUTE_ITEM;

inline constexpr int SOUND_EVENT_COUNT = 25;

// One row of the event table, in load order.
struct SoundEventInfo {
    CSoundEffect* pEffect;
    const char* szFileName;  // without extension
    int iPlaybacks;          // how many playbacks may sound at once
};

// The 25 events in load order.
const SoundEventInfo* GetSoundEventTable();

void LoadSoundEvents();
void ReleaseSoundEvents();
void PlayMenuMusic();
