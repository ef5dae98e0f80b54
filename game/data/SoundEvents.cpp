/*
 * Owns the game's sound effects as global objects and ties each one to its file name and playback
 * limit in a single table. Loading and releasing both walk that table, so an effect without a row
 * would be neither loaded nor freed here. Loading also hands two of the effects to the GUI by
 * address, which works because globals outlive the screens. The menu music is separate: it is a
 * module played through CSoundBass and started on demand.
 */
#include "game/data/SoundEvents.h"

#include "engine/files/CFileManager.h"
#include "engine/sound/CSoundBass.h"
#include "engine/gui/CGuiState.h"

CSoundEffect SFX_POWERUP_EXPLOSION;
CSoundEffect SFX_POWERUP_CHANGECOLOR;
CSoundEffect SFX_POWERUP_ARROW;
CSoundEffect SFX_POWERUP_MULTICOLORBALL;
CSoundEffect SFX_FIRE_BALL;
CSoundEffect SFX_BALL_STICK;
CSoundEffect SFX_LEVEL_DONE;
CSoundEffect SFX_SWAP_BALL;
CSoundEffect SFX_MOVE_LEVEL_DOWN;
CSoundEffect SFX_COUNTDOWN;
CSoundEffect SFX_BALL_HIT_OBSTACLE;
CSoundEffect SFX_SHAKE_LEVEL;
CSoundEffect SFX_GAME_OVER;
CSoundEffect SFX_COMBO;
CSoundEffect SFX_EXTRA_LIFE;
CSoundEffect SFX_LEVEL_DONE_PERFECT;
CSoundEffect SFX_POWERUP_ARROW_EACH_BALL_HIT;
CSoundEffect SFX_BALL_REMOVE_MULTIBALL;
CSoundEffect SFX_POWERUP_MULTICOLORBALL_MISSED;
CSoundEffect SFX_BALL_REMOVE;
CSoundEffect SFX_POWERUP_EXPLOSION_SMALL;
CSoundEffect SFX_POWERUP_MULTICOLORBALL_ARRIVED;
CSoundEffect SFX_GAME_DONE;
CSoundEffect SFX_MENU_MOUSE_OVER_ITEM;
CSoundEffect SFX_MENU_EXECUTE_ITEM;

namespace {

// The array has a fixed size, so a missing row would still compile and leave a null pEffect for
// the loops to follow. Change SOUND_EVENT_COUNT together with the rows, and keep the two menu
// sounds at the end for ReleaseSoundEvents.
const SoundEventInfo kSoundEvents[SOUND_EVENT_COUNT] = {
    {&SFX_POWERUP_EXPLOSION, "powerup_explosion", 1},
    {&SFX_POWERUP_CHANGECOLOR, "powerup_changecolor", 1},
    {&SFX_POWERUP_ARROW, "powerup_arrow", 1},
    {&SFX_POWERUP_MULTICOLORBALL, "powerup_multicolorball", 1},
    {&SFX_FIRE_BALL, "fire_ball", 1},
    {&SFX_BALL_STICK, "ball_stick", 1},
    {&SFX_LEVEL_DONE, "level_done", 1},
    {&SFX_SWAP_BALL, "swap_ball", 1},
    {&SFX_MOVE_LEVEL_DOWN, "move_level_down", 1},
    {&SFX_COUNTDOWN, "countdown", 1},
    {&SFX_BALL_HIT_OBSTACLE, "ball_hit_obstacle", 1},
    {&SFX_SHAKE_LEVEL, "shake_level", 1},
    {&SFX_GAME_OVER, "game_over", 1},
    {&SFX_COMBO, "combo", 1},
    {&SFX_EXTRA_LIFE, "extra_life", 1},
    {&SFX_LEVEL_DONE_PERFECT, "level_done_perfect", 1},
    {&SFX_POWERUP_ARROW_EACH_BALL_HIT, "powerup_arrow_each_ball_hit", 1},
    {&SFX_BALL_REMOVE_MULTIBALL, "ball_remove_multiball", 1},
    {&SFX_POWERUP_MULTICOLORBALL_MISSED, "powerup_multicolorball_missed", 1},
    {&SFX_BALL_REMOVE, "ball_remove", 1},
    {&SFX_POWERUP_EXPLOSION_SMALL, "powerup_explosion_small", 2},
    {&SFX_POWERUP_MULTICOLORBALL_ARRIVED, "powerup_multicolorball_arrived", 1},
    {&SFX_GAME_DONE, "game_done", 1},
    {&SFX_MENU_MOUSE_OVER_ITEM, "menu_mouse_over_item", 1},
    {&SFX_MENU_EXECUTE_ITEM, "menu_execute_item", 1},
};

}  // namespace

const SoundEventInfo* GetSoundEventTable() { return kSoundEvents; }

void LoadSoundEvents() {
    for (const SoundEventInfo& event : kSoundEvents) {
        // A limit of 1 goes through the plain Load; only powerup_explosion_small, with 2, takes
        // the other branch.
        if (event.iPlaybacks == 1)
            event.pEffect->Load(event.szFileName);
        else
            event.pEffect->LoadWithMax(event.szFileName, event.iPlaybacks);
    }
    // Every GUI screen plays these two as its hover and click sounds from now on.
    CGuiState::SetSounds(&SFX_MENU_MOUSE_OVER_ITEM, &SFX_MENU_EXECUTE_ITEM);
}

void ReleaseSoundEvents() {
    // The two menu sounds go last: the GUI keeps pointing at them, emptied.
    for (const SoundEventInfo& event : kSoundEvents) event.pEffect->Free();
}

// Can be called repeatedly, since a loaded module makes it return at once. That test covers any
// module, not just the menu's, so another tune has to be unloaded before this one can start.
void PlayMenuMusic() {
    CSoundBass* sound = CSoundBass::Instance();
    if (sound->Mod_IsLoaded()) return;  // already playing: no restart
    CFileManager* files = CFileManager::Instance();
    const char* name = nullptr;
    // The .mo3 file wins when both exist; with neither, the menu simply stays without music.
    if (files->FileExists("i01.mo3"))
        name = "i01.mo3";
    else if (files->FileExists("i01.xm"))
        name = "i01.xm";
    else
        return;
    sound->Mod_Load(name);
    sound->Mod_Play();
}
