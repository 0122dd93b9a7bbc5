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

// Where Qt's file dialog can start for `path` (a pathText): Qt lists no name that is not UTF-8 and
// starts a dialog given one in the current folder. The folders before the first such name, with
// the file name when that one is UTF-8; `path` itself when all of it is.
QString dialogStartPath(const QString& path);

// The path made absolute against the current folder, as bytes ("/" joins; nothing is resolved).
std::string absolutePathBytes(const std::string& path);

}  // namespace kelvaro
