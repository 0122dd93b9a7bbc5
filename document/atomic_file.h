// Whole-file reading and crash-safe replacing of files (data files, settings, paper catalogue).
#pragma once

#include <optional>
#include <string>

namespace kelvaro {

// The bytes of the file; nothing when it does not exist or cannot be read. A directory or a file
// larger than maxBytes also gives nothing.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes = 16u << 20);

// True when the path names nothing at all (no file, directory or broken link).
bool pathIsMissing(const std::string& path);

// Writes `bytes` to a fresh file in the target's folder and renames it over the target, so that
// a crash leaves either the old or the new file, never half of one. A link is followed, an
// existing file keeps its permission bits. False when anything failed; the target is then as it was.
bool replaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace kelvaro
