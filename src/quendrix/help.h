// The editor's help: named topics with links written "<Topic Name>" inside their texts,
// the keyboard topic made from the key set in force, and the key-code reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/screen/screen.h"
#include "quendrix/editor.h"

namespace quendrix {

// The topic a menu label, dialog title or topic name stands for: the first "&" and a
// trailing "..." removed; "" is "Getting Started".
std::string TopicName(std::string_view label);

struct Topic {
  std::string title;
  std::string text;
};
// The topic's title and text; "Keyboard" follows the key set given; an unknown name gives
// "Getting Started".
Topic TopicText(std::string_view name, KeyMode mode);
// The names of the stored topics, in table order.
std::vector<std::string_view> TopicNames();

std::string KeyboardTopic(KeyMode mode);

// One key of the key-code reference.
struct KeyCode {
  std::string name;
  duzevavad::screen::Event event;
  std::string seq;   // the bytes a terminal sends; empty: it cannot send the key
  uint16_t vk = 0;   // Windows virtual-key code; 0: none
  char32_t ch = 0;   // the character, if any
  std::string web;   // the browser's name of the physical key; empty: none
  std::string note;  // not shown in the topic
};
std::vector<KeyCode> KeyCodes();
std::string KeyCodesTopic();
// Bytes as the reference shows them: "-" for none, else ESC, CR, TAB, DEL, printable
// characters as themselves and other control bytes as "^" and a letter, joined by blanks.
std::string ShowSeq(std::string_view bytes);

}  // namespace quendrix
