/*
 * Maps text ids to Swedish strings through a single switch. Every path returns a string literal,
 * so the pointer is never null, stays valid for the whole run and must not be freed or written to.
 * Accented letters are hex escapes of single Latin-1 bytes, so whatever draws these strings has to
 * treat them as single-byte text, not UTF-8.
 */
#include "game/data/CTextTableSwedish.h"

#include "game/data/TextIds.h"

// Several ids share the same wording yet keep their own cases, so one can be reworded without
// touching the other.
const char* CTextTableSwedish::GetText(int id) const {
    switch (id) {
    // The next four ids hold one message broken by hand into short lines, so a new wording has to
    // be spread over all four.
    case TXT_SAVED_LINE1: return "Ditt sista spel sparades.";
    case TXT_SAVED_LINE2: return "Om du inte forts\xE4tter";
    case TXT_SAVED_LINE3: return "p\xE5 det nu, s\xE5 kommer";
    case TXT_SAVED_LINE4: return "det att tas bort.";
    case TXT_SAVED_QUESTION: return "Vill du forts\xE4tta?";
    case TXT_CONTINUE: return "Forts\xE4tt";
    case TXT_NEW_GAME: return "Starta nytt";
    case TXT_ENTER_PLAYER_NAME: return "Skriv in spelarens namn";
    case TXT_CANCEL: return "Avbryt";
    case TXT_OK: return "OK";
    case TXT_HIGHSCORE_TITLE: return "Topplista";
    case TXT_CLICK_MOUSE: return "Tryck p\xE5 v\xE4nster musknapp";
    case TXT_CLICK_TO_PLAY: return "Tryck p\xE5 v\xE4nster musknapp";
    case TXT_PRODUCT_NAME: return "Zorlith";
    // The trailing space belongs to the text and keeps anything joined directly after it apart, as
    // in "BANA 7".
    case TXT_HUD_LEVEL: return "BANA ";
    case TXT_TIP_PAUSE: return "Pausa Spelet";
    // Reads on into the next id: the two lines together say "go to the main menu".
    case TXT_TIP_MAIN_MENU_1: return "G\xE5 till";
    case TXT_TIP_MAIN_MENU_2: return "Huvudmenyn";
    case TXT_TIP_EXIT: return "Avsluta Spelet";
    case TXT_EXTRA_LIFE: return "EXTRALIV";
    case TXT_CHOOSE_DIFFICULTY: return "V\xE4lj Sv\xE5righetsgrad";
    case TXT_CHILD_MODE: return "Barn";
    case TXT_EASY: return "L\xE4tt";
    case TXT_NORMAL: return "Normal";
    case TXT_HARD: return "Sv\xE5rt";
    case TXT_NORMAL_MODE: return "Normal";
    case TXT_CHILD_MODE_INFO: return "Perfekt f\xF6r barn.";
    case TXT_EASY_INFO: return "En bra startpunkt f\xF6r nyb\xF6rjare";
    case TXT_NORMAL_INFO: return "Utm\xE4rkt f\xF6r dig med lite spelvana";
    case TXT_HARD_INFO: return "F\xF6r dig som gillar utmaningar";
    case TXT_NORMAL_MODE_INFO: return "F\xF6r erfarna spelare";
    // A hex escape takes in every hex digit that follows it, so the literal is split after \xE4.
    // Unsplit, both letters f would join the escape as \xE4ff, a value too large for a char.
    case TXT_ACCURACY: return "Tr\xE4" "ffs\xE4kerhet ";
    case TXT_COMBO_PLUS: return "Combo +";
    case TXT_COMBOS: return "Combos ";
    case TXT_PAUSED: return "SPELET \xC4R PAUSAT!";
    case TXT_PRESS_TO_RESUME: return "TRYCK P\xC5 V\xC4NSTER MUSKNAPP F\xD6R ATT FORTS\xC4TTA!";
    case TXT_LOAD_GAME: return "FORTS\xC4TT P\xC5 SPARAT SPEL";
    case TXT_LEVELPACK_CAPS: return "BANPAKET ";
    case TXT_DIFFICULTY_LABEL: return "Sv\xE5righetsgrad: ";
    case TXT_NO_ACCURACY_BONUS: return "Ingen tr\xE4" "ffs\xE4kerhetsbonus";
    case TXT_LEVEL: return "BANA ";
    case TXT_WELL_DONE: return "DU KLARADE BANAN";
    case TXT_PERFECT: return "PERFEKT SIKTAT";
    case TXT_PERFECT_BONUS: return "PERFEKT BONUS";
    case TXT_THAT_WAS_CLOSE: return "DET VAR N\xC4RA";
    case TXT_GAME_OVER: return "GAME OVER";
    case TXT_GAME_SAVED: return "SPELET \xC4R SPARAT";
    case TXT_LEVELPACK: return "Banpaket ";
    case TXT_ALL_LEVELS_DONE: return "DU KLARADE ALLA BANORNA!";
    case TXT_PLAY: return "Spela";
    case TXT_CONTINUE_SAVED_GAME: return "Forts\xE4tt";
    case TXT_CHANGE_PLAYER: return "V\xE4lj spelare";
    case TXT_EDITOR: return "Editor";
    case TXT_HIGHSCORE: return "Topplistan";
    case TXT_MULTIPLAYER: return "Multiplayer";
    case TXT_GAME_OPTIONS: return "Inst\xE4llningar";
    case TXT_EXIT_GAME: return "Avsluta";
    case TXT_CURRENT_PLAYER: return "Aktuell spelare";
    // The state is part of the wording, so showing a changed switch means fetching the other id.
    case TXT_CHILD_MODE_ON: return "Barnversion P\xC5";
    case TXT_CHILD_MODE_OFF: return "Barnversion AV";
    case TXT_GO_BACK: return "G\xE5 tillbaka";
    case TXT_HOST_SERVER: return "Starta en server";
    case TXT_JOIN_SERVER: return "Anslut till en server";
    case TXT_HOST_SERVER_INFO: return "Starta ett spel som din v\xE4n kan ansluta till";
    case TXT_JOIN_SERVER_INFO: return "Anslut till din v\xE4ns spel";
    case TXT_MORE_GAMES: return "Fler spel";
    case TXT_OPTIONS: return "Inst\xE4llningar";
    case TXT_SOUND_VOLUME: return "Ljudvolym";
    case TXT_MUSIC_VOLUME: return "Musikvolym";
    case TXT_SELECT_PLAYER: return "V\xE4lj spelare";
    case TXT_ADD_PLAYER: return "L\xE4gg till ny";
    case TXT_TRY_AGAIN: return "Vill du f\xF6rs\xF6ka igen?";
    case TXT_YES: return "Ja";
    case TXT_NO: return "Nej";
    case TXT_GAME_NOT_SAVED: return "SPELET \xC4R INTE SPARAT";
    default: return "";  // ids without a text
    }
}
