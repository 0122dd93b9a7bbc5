// The font file that fontconfig matches for a family, weight and slant. No Qt here: the fuzzers
// embed fonts in PDF with it too.
#pragma once

#include <optional>
#include <string>

#include "output/pdf_writer.h"

namespace kelvaro {

// The best file for the family in bold or regular and italic or roman; a bold or italic look that
// the file lacks is marked synthetic. Nothing when fontconfig finds no file.
std::optional<PdfFontProgram> fontconfigFontProgram(const std::string& family, bool bold, bool italic);

}  // namespace kelvaro
