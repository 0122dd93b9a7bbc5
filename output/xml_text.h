// Text that an XML 1.0 document can hold (SVG files).
#pragma once

#include <string>
#include <string_view>

namespace kelvaro {

// The UTF-8 text without what XML 1.0 forbids even as a character reference: the control
// characters other than TAB, LF and CR, and U+FFFE and U+FFFF. A title typed with such characters
// would otherwise make the whole file unreadable. Markup passes unchanged.
std::string xmlAllowedText(std::string_view utf8);

// Appends the text as XML character data or attribute value: &, <, >, " and ' escaped, dropped
// what XML 1.0 cannot hold (as above), and bytes that are no UTF-8 read as U+FFFD as in every
// other file we write.
void appendXmlEscaped(std::string& out, const std::string& utf8);

}  // namespace kelvaro
