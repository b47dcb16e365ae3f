#pragma once

namespace vandu {

// Keys by the engine's classic key codes (the keyboard scan codes the frame
// listeners name: X is 45, the Up arrow 200).
enum KeyCode : int {
    KC_UNASSIGNED = 0x00,
    KC_ESCAPE = 0x01,
    KC_1 = 0x02, KC_2 = 0x03, KC_3 = 0x04, KC_4 = 0x05, KC_5 = 0x06,
    KC_6 = 0x07, KC_7 = 0x08, KC_8 = 0x09, KC_9 = 0x0A, KC_0 = 0x0B,
    KC_MINUS = 0x0C, KC_EQUALS = 0x0D, KC_BACK = 0x0E, KC_TAB = 0x0F,
    KC_Q = 0x10, KC_W = 0x11, KC_E = 0x12, KC_R = 0x13, KC_T = 0x14,
    KC_Y = 0x15, KC_U = 0x16, KC_I = 0x17, KC_O = 0x18, KC_P = 0x19,
    KC_RETURN = 0x1C, KC_LCONTROL = 0x1D,
    KC_A = 0x1E, KC_S = 0x1F, KC_D = 0x20, KC_F = 0x21, KC_G = 0x22,
    KC_H = 0x23, KC_J = 0x24, KC_K = 0x25, KC_L = 0x26,
    KC_LSHIFT = 0x2A,
    KC_Z = 0x2C, KC_X = 0x2D, KC_C = 0x2E, KC_V = 0x2F, KC_B = 0x30,
    KC_N = 0x31, KC_M = 0x32,
    KC_SPACE = 0x39,
    KC_F1 = 0x3B, KC_F2 = 0x3C, KC_F3 = 0x3D, KC_F4 = 0x3E, KC_F5 = 0x3F,
    KC_F6 = 0x40, KC_F7 = 0x41, KC_F8 = 0x42, KC_F9 = 0x43, KC_F10 = 0x44,
    KC_HOME = 0xC7, KC_UP = 0xC8, KC_PGUP = 0xC9, KC_LEFT = 0xCB, KC_RIGHT = 0xCD,
    KC_END = 0xCF, KC_DOWN = 0xD0, KC_PGDOWN = 0xD1, KC_INSERT = 0xD2, KC_DELETE = 0xD3,
};

constexpr int keyCodeCount = 0x100;

// The key code of a wxWidgets key code (an upper-case letter, a digit or a
// WXK_ value), or KC_UNASSIGNED for keys the views never name.
KeyCode keyCodeFromWx(int wxKeyCode);

}  // namespace vandu
