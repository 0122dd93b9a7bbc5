// File paths between the system's bytes and the texts of widgets and dialogs, without loss: a path
// need not be UTF-8 (a folder named in Shift_JIS, stray bytes in an archive's names).
#pragma once

#include <QString>
#include <string>

namespace kelvaro {

// The path's UTF-8 read as text; each byte that is no part of valid UTF-8 becomes the lone
// surrogate U+DC80 + (byte - 0x80), as Python's "surrogateescape" does.
QString pathText(const std::string& bytes);
// The bytes back: UTF-8 of the text, those surrogates as their bytes again.
std::string pathBytes(const QString& text);

// The path made absolute against the current folder, as bytes ("/" joins; nothing is resolved).
std::string absolutePathBytes(const std::string& path);

}  // namespace kelvaro
