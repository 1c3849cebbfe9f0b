#pragma once
// What a character key is, on every keyboard that has them: the 48 keys of the typing block
// with their hover tags, the set-1 scan codes they press and the legends of their pictures,
// and where each sits relative to its panel's first row.

#include "keyboards/KeyPictures.h"

#include <array>

namespace dwell {

// Btn0 to Btn47: hover tag, the scan code they press, and the legends of their picture
// (US shifted, US unshifted or empty for a letter; Thai Kedmanee shifted, unshifted).
// Btn0 shows the grave-accent key but presses Esc (scan 1); Btn36 and Btn47 both press the
// backslash key. Thai marks that combine with a consonant are written as escapes, since
// alone in the source they would cling to the quote before them.
struct CharKey {
    const char* tag;
    int scan;
    KeyLegends legends;
};

inline constexpr std::array<CharKey, 48> kCharKeys{{
    {"k0",   1, {"~",  "`",  "",       ""}},
    {"k1",   2, {"!",  "1",  "+",      "ๅ"}},
    {"k2",   3, {"@",  "2",  "๑",      "/"}},
    {"k3",   4, {"#",  "3",  "๒",      "-"}},
    {"k4",   5, {"$",  "4",  "๓",      "ภ"}},
    {"k5",   6, {"%",  "5",  "๔",      "ถ"}},
    {"k6",   7, {"^",  "6",  "\u0E39", "\u0E38"}},
    {"k7",   8, {"&",  "7",  "฿",      "\u0E36"}},
    {"k8",   9, {"*",  "8",  "๕",      "ค"}},
    {"k9",  10, {"(",  "9",  "๖",      "ต"}},
    {"k10", 11, {")",  "0",  "๗",      "จ"}},
    {"k11", 12, {"_",  "-",  "๘",      "ข"}},
    {"k12", 13, {"+",  "=",  "๙",      "ช"}},
    {"k13", 16, {"Q",  "",   "๐",      "ๆ"}},
    {"k14", 17, {"W",  "",   "\"",     "ไ"}},
    {"k15", 18, {"E",  "",   "ฎ",      "ำ"}},
    {"k16", 19, {"R",  "",   "ฑ",      "พ"}},
    {"k17", 20, {"T",  "",   "ธ",      "ะ"}},
    {"k18", 21, {"Y",  "",   "\u0E4D", "\u0E31"}},
    {"k19", 22, {"U",  "",   "\u0E4A", "\u0E35"}},
    {"k20", 23, {"I",  "",   "ณ",      "ร"}},
    {"k21", 24, {"O",  "",   "ฯ",      "น"}},
    {"k22", 25, {"P",  "",   "ญ",      "ย"}},
    {"k23", 26, {"{",  "[",  "ฐ",      "บ"}},
    {"k24", 27, {"}",  "]",  ",",      "ล"}},
    {"k25", 30, {"A",  "",   "ฤ",      "ฟ"}},
    {"k26", 31, {"S",  "",   "ฆ",      "ห"}},
    {"k27", 32, {"D",  "",   "ฏ",      "ก"}},
    {"k28", 33, {"F",  "",   "โ",      "ด"}},
    {"k29", 34, {"G",  "",   "ฌ",      "เ"}},
    {"k30", 35, {"H",  "",   "\u0E47", "\u0E49"}},
    {"k31", 36, {"J",  "",   "\u0E4B", "\u0E48"}},
    {"k32", 37, {"K",  "",   "ษ",      "า"}},
    {"k33", 38, {"L",  "",   "ศ",      "ส"}},
    {"k34", 39, {":",  ";",  "ซ",      "ว"}},
    {"k35", 40, {"\"", "'",  ".",      "ง"}},
    {"k36", 43, {"|",  "\\", "",       ""}},
    {"k37", 44, {"Z",  "",   "(",      "ผ"}},
    {"k38", 45, {"X",  "",   ")",      "ป"}},
    {"k39", 46, {"C",  "",   "ฉ",      "แ"}},
    {"k40", 47, {"V",  "",   "ฮ",      "อ"}},
    {"k41", 48, {"B",  "",   "\u0E3A", "\u0E34"}},
    {"k42", 49, {"N",  "",   "\u0E4C", "\u0E37"}},
    {"k43", 50, {"M",  "",   "?",      "ท"}},
    {"k44", 51, {"<",  ",",  "ฒ",      "ม"}},
    {"k45", 52, {">",  ".",  "ฬ",      "ใ"}},
    {"k46", 53, {"?",  "/",  "ฦ",      "ฝ"}},
    {"k47", 43, {"|",  "\\", "",       ""}},
}};

// Where character key n sits on a panel whose first row is at firstRowY: four rows of
// 33 x 30 keys, 32 pixels apart, each row starting further right past its wider left-hand
// key. The rows are the same on every keyboard; only their height on the panel differs.
struct KeyPlace {
    int x, y;
};
constexpr KeyPlace charKeyPlace(int n, int firstRowY)
{
    if (n <= 12)
        return {8 + 32 * n, firstRowY};
    if (n <= 24)
        return {56 + 32 * (n - 13), firstRowY + 32};
    if (n <= 35)
        return {80 + 32 * (n - 25), firstRowY + 64};
    return {56 + 32 * (n - 36), firstRowY + 96};
}
inline constexpr int kCharKeyWidth = 33;
inline constexpr int kCharKeyHeight = 30;

}  // namespace dwell
