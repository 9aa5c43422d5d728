// The table of greetings in the scripts people write them in, one line each, shared by the
// unit and GL tests: what each must be, drawn by the text stack.
#pragma once

#include <string>

struct ScriptGreeting {
    const char* script;
    std::string line;      // UTF-8
    bool rightToLeft;
    bool colour;           // emoji, drawn in their own colours
};

inline const ScriptGreeting scriptGreetings[] = {
    {"Cyrillic", "С Рождеством Христовым!", false, false},
    {"Greek", "Καλά Χριστούγεννα", false, false},
    {"Arabic", "عيد ميلاد مجيد", true, false},
    {"Hebrew", "חג מולד שמח", true, false},
    {"Devanagari", "क्रिसमस की शुभकामनाएँ", false, false},
    {"Thai", "สุขสันต์วันคริสต์มาส", false, false},
    {"Chinese", "圣诞快乐", false, false},
    {"Japanese", "メリークリスマス", false, false},
    {"Korean", "메리 크리스마스", false, false},
    {"Latin with emoji", "Merry Christmas \xF0\x9F\x8E\x84", false, true},
    // A family (four people joined by U+200D), a thumb with a skin tone, two flags, a keycap.
    {"emoji sequences",
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6 "
     "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xBA\xF0\x9F\x87\xA6 \xF0\x9F\x87\xAC\xF0\x9F\x87\xB7 "
     "1\xEF\xB8\x8F\xE2\x83\xA3",
     false, true},
    {"mixed directions", "Merry Christmas: חג מולד שמח", false, false},
};
