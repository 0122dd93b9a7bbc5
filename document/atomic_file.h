// Whole-file reading, and the one writer that every file of the programs goes through (data files,
// settings, paper catalogue, pictures, images, print-to-file).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// The bytes of the file; nothing when it does not exist or cannot be read. A directory, a device,
// a FIFO, a socket or a file larger than maxBytes also gives nothing.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes = 16u << 20);

// True when the path names nothing at all (no file, directory or broken link).
bool pathIsMissing(const std::string& path);

// True when both paths name one existing file (after links), so that writing the one overwrites
// the other.
bool sameFile(const std::string& first, const std::string& second);

struct FileWriteResult {
    bool ok = false;
    std::string error;    // why not, in the system's words (English), when !ok
    int errorNumber = 0;  // the errno behind `error`; 0 when the failure had none
};

// Writes `bytes` as the whole content of `path`:
// - a regular file, or a name that does not exist yet: the bytes go to a fresh file in the same
//   folder, every write, the fsync and the close are checked, and the file is renamed over the
//   target; a crash, a full disk or SIGINT, SIGTERM or SIGHUP leaves the old file as it was and no
//   temporary file behind (on those signals the program then ends as the signal would end it). An
//   existing file keeps its permission bits. All of it relative to the opened folder, so a folder
//   deeper than PATH_MAX reached by a relative path works.
// - an existing file the user may not write is refused with the system's reason (EACCES), as the
//   shell refuses it. One with other hard links, one in a folder the user may not write, or one
//   owned by someone else (for anyone but root) is written in place: the complete new content
//   goes to a hidden staging file first and is copied over only when it is whole.
// - a symbolic link: the file at the end of the link chain is replaced that way; the link stays.
// - a device, a FIFO or a socket (also through links, as /dev/stdout): written to as a stream,
//   never replaced.
// - "-": standard output.
// A directory is refused.
FileWriteResult writeWholeFile(const std::string& path, std::string_view bytes);
FileWriteResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The same for a file made in pieces, so that a large one need not be held whole: the producer
// hands each piece to the writer it is given, which returns false once a write has failed; the
// producer returns false when it stops early (after a failed write, or on its own failure).
using FilePieceWriter = std::function<bool(std::string_view piece)>;
using FileProducer = std::function<bool(const FilePieceWriter& write)>;
FileWriteResult writeFileInPieces(const std::string& path, const FileProducer& produce);

}  // namespace kelvaro
