// Our UTF-8 texts as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace kelvaro {

// The text as a QString, with bytes that are no UTF-8 read as in every file we write (Qt's own
// decoder counts their U+FFFDs otherwise).
QString qtString(std::string_view utf8);

}  // namespace kelvaro
