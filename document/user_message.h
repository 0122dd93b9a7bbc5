// A message that the core hands to the UI instead of showing it: the box's title, text and icon.
#pragma once

#include <string>
#include <vector>

namespace kelvaro {

enum class MessageIcon { Warning, Question, Information, Critical };

struct UserMessage {
    std::string title;  // UTF-8
    std::string text;   // UTF-8
    MessageIcon icon = MessageIcon::Warning;
    std::string detailedText = {};  // UTF-8; the box's details part (詳細) when not empty
};

using MessageList = std::vector<UserMessage>;

}  // namespace kelvaro
