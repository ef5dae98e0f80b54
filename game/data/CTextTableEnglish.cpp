/*
 * Maps a text id to its English wording with a single switch over string literals. It keeps no
 * state, so the same id gives the same text on every call, and the pointers stay valid for the
 * whole run and must not be freed or written to.
 */
#include "game/data/CTextTableEnglish.h"

#include "game/data/TextIds.h"

// Every text here is plain ASCII, which reads the same in Windows-1252. A character beyond ASCII
// would have to be stored as its single Windows-1252 byte, not as a UTF-8 sequence.
const char* CTextTableEnglish::GetText(int id) const {
    switch (id) {
    case TXT_SAVED_LINE1: return "Your last game was saved.";
    // One sentence split over two ids, so a change of wording has to keep both halves fitting
    // together.
    case TXT_SAVED_LINE2: return "If you don't continue now,";
    case TXT_SAVED_LINE3: return "it'll be lost.";
    // Gives the same result as the default branch, so a caller can't tell this deliberately blank
    // line from an id that has no text.
    case TXT_SAVED_LINE4: return "";
    case TXT_SAVED_QUESTION: return "Do you want to continue?";
    case TXT_CONTINUE: return "Continue";
    case TXT_NEW_GAME: return "New game";
    case TXT_ENTER_PLAYER_NAME: return "Enter player name";
    case TXT_CANCEL: return "Cancel";
    case TXT_OK: return "OK";
    case TXT_HIGHSCORE_TITLE: return "Highscore";
    case TXT_CLICK_MOUSE: return "Click the left mouse button";
    case TXT_CLICK_TO_PLAY: return "Click left mouse button to play";
    case TXT_PRODUCT_NAME: return "Zorlith";
    // The space at the end belongs to the text and keeps it apart from whatever is put after it;
    // several labels below end the same way.
    case TXT_HUD_LEVEL: return "LEVEL ";
    case TXT_TIP_PAUSE: return "Pause Game";
    case TXT_TIP_MAIN_MENU_1: return "Go to the";
    case TXT_TIP_MAIN_MENU_2: return "Main menu";
    case TXT_TIP_EXIT: return "Exit Game";
    case TXT_EXTRA_LIFE: return "EXTRA LIFE";
    case TXT_CHOOSE_DIFFICULTY: return "Choose Level of Difficulty";
    case TXT_CHILD_MODE: return "Child mode";
    case TXT_EASY: return "Easy";
    case TXT_NORMAL: return "Normal";
    case TXT_HARD: return "Hard";
    case TXT_NORMAL_MODE: return "Normal mode";
    case TXT_CHILD_MODE_INFO: return "Perfect for kids";
    case TXT_EASY_INFO: return "A good starting point for first timers";
    case TXT_NORMAL_INFO: return "Great for people already familiar with the game";
    case TXT_HARD_INFO: return "When you want a challenge";
    case TXT_NORMAL_MODE_INFO: return "For advanced players";
    case TXT_ACCURACY: return "Accuracy ";
    case TXT_COMBO_PLUS: return "Combo +";
    case TXT_COMBOS: return "Combos ";
    case TXT_PAUSED: return "PAUSED";
    case TXT_PRESS_TO_RESUME: return "PRESS MOUSE BUTTON TO RESUME GAME";
    case TXT_LOAD_GAME: return "LOAD GAME";
    case TXT_LEVELPACK_CAPS: return "LEVELPACK ";
    case TXT_DIFFICULTY_LABEL: return "Level of difficulty: ";
    case TXT_NO_ACCURACY_BONUS: return "No Accuracy Bonus";
    // Same wording as TXT_HUD_LEVEL under an id of its own, so either can be changed without
    // touching the other.
    case TXT_LEVEL: return "LEVEL ";
    case TXT_WELL_DONE: return "WELL DONE";
    case TXT_PERFECT: return "PERFECT";
    case TXT_PERFECT_BONUS: return "PERFECT BONUS";
    case TXT_THAT_WAS_CLOSE: return "THAT WAS CLOSE";
    case TXT_GAME_OVER: return "GAME OVER";
    case TXT_GAME_SAVED: return "GAME SAVED";
    case TXT_LEVELPACK: return "Levelpack ";
    case TXT_ALL_LEVELS_DONE: return "YOU'VE COMPLETED ALL THE LEVELS";
    case TXT_PLAY: return "Play";
    case TXT_CONTINUE_SAVED_GAME: return "Continue saved game";
    case TXT_CHANGE_PLAYER: return "Change player";
    case TXT_EDITOR: return "Editor";
    case TXT_HIGHSCORE: return "Highscore";
    case TXT_MULTIPLAYER: return "Multiplayer";
    case TXT_GAME_OPTIONS: return "Game Options";
    case TXT_EXIT_GAME: return "Exit game";
    case TXT_CURRENT_PLAYER: return "Current Player";
    // The table knows nothing of the current mode; the caller picks the ON or OFF text by the id
    // it passes.
    case TXT_CHILD_MODE_ON: return "Child mode ON";
    case TXT_CHILD_MODE_OFF: return "Child mode OFF";
    case TXT_GO_BACK: return "Go back";
    case TXT_HOST_SERVER: return "Host a server";
    case TXT_JOIN_SERVER: return "Join a server";
    case TXT_HOST_SERVER_INFO: return "Start a game that your friend can join";
    case TXT_JOIN_SERVER_INFO: return "Connect to your friends game";
    case TXT_MORE_GAMES: return "More games";
    case TXT_OPTIONS: return "Options";
    case TXT_SOUND_VOLUME: return "Sound Volume";
    case TXT_MUSIC_VOLUME: return "Music Volume";
    case TXT_SELECT_PLAYER: return "Select player";
    case TXT_ADD_PLAYER: return "Add player";
    case TXT_TRY_AGAIN: return "Try again?";
    case TXT_YES: return "Yes";
    case TXT_NO: return "No";
    case TXT_GAME_NOT_SAVED: return "GAME NOT SAVED";
    // Also catches negative and too large ids, so callers need no range check. An id added to
    // TextIds.h without a case here shows up as blank text, not as an error.
    default: return "";  // ids without a text
    }
}
