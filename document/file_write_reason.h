// Why a file could not be written, in the window's words.
#pragma once

#include "document/atomic_file.h"

#include <string>

namespace kelvaro {

// One Japanese sentence for the failure ("ディスクの空き容量が足りません。"), the system's own text
// for an error without a sentence of its own, and the empty text for a write that succeeded or a
// failure that gave no reason.
std::string fileWriteReason(const FileWriteResult& result);

}  // namespace kelvaro
