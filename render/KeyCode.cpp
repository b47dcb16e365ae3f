/*
 * Translates wxWidgets key codes into the engine's codes by table, by offset or case by case. Keys
 * it does not know become KC_UNASSIGNED, which InputState ignores.
 */
#include "render/KeyCode.h"

#include <wx/defs.h>

namespace vandu {

KeyCode keyCodeFromWx(int wxKeyCode) {
    // Letters need a table because the target codes follow the keyboard rows, not the alphabet: A
    // is 0x1E but B is 0x30.
    static constexpr KeyCode letters[26] = {KC_A, KC_B, KC_C, KC_D, KC_E, KC_F, KC_G, KC_H, KC_I,
                                            KC_J, KC_K, KC_L, KC_M, KC_N, KC_O, KC_P, KC_Q, KC_R,
                                            KC_S, KC_T, KC_U, KC_V, KC_W, KC_X, KC_Y, KC_Z};
    // Indexed from '0', whose code 0x0B comes after that of '9'.
    static constexpr KeyCode digits[10] = {KC_0, KC_1, KC_2, KC_3, KC_4, KC_5, KC_6, KC_7, KC_8, KC_9};
    if (wxKeyCode >= 'A' && wxKeyCode <= 'Z') return letters[wxKeyCode - 'A'];
    if (wxKeyCode >= 'a' && wxKeyCode <= 'z') return letters[wxKeyCode - 'a'];
    if (wxKeyCode >= '0' && wxKeyCode <= '9') return digits[wxKeyCode - '0'];
    // Both ranges are consecutive, so an offset is enough: F3 gives 0x3B + 2 = 0x3D.
    if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F10) return static_cast<KeyCode>(KC_F1 + (wxKeyCode - WXK_F1));
    switch (wxKeyCode) {
        case WXK_ESCAPE: return KC_ESCAPE;
        case WXK_BACK: return KC_BACK;
        case WXK_TAB: return KC_TAB;
        case WXK_RETURN: return KC_RETURN;
        case WXK_SPACE: return KC_SPACE;
        case '-': return KC_MINUS;
        case '=': return KC_EQUALS;
        // Shift and Control map to the left-hand codes, the only ones the enum has.
        case WXK_SHIFT: return KC_LSHIFT;
        case WXK_CONTROL: return KC_LCONTROL;
        // Arrow and page keys on the number pad share the code of the main keys.
        case WXK_UP: case WXK_NUMPAD_UP: return KC_UP;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: return KC_DOWN;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: return KC_LEFT;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return KC_RIGHT;
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return KC_PGUP;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return KC_PGDOWN;
        case WXK_HOME: return KC_HOME;
        case WXK_END: return KC_END;
        case WXK_INSERT: return KC_INSERT;
        case WXK_DELETE: return KC_DELETE;
        default: return KC_UNASSIGNED;
    }
}

}  // namespace vandu
