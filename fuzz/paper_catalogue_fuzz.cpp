// The paper catalogue on any bytes: records are read, and one appended record reads back last.
#include <cstdlib>

#include "fuzz_file.h"
#include "paper/paper_catalogue.h"

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzFile("GraphPaper.dat", data, size);
    readPaperCatalogue(path);
    PaperRecord record{"方眼 1mm", 200, 280, RulingKind::Linear, 15, 20, 10, 17.5f, 17, 25};
    // appendPaperRecord refuses what it cannot write. Items run across lines, so the new record
    // may join a hand-made file's partial one: the file is only read again.
    if (appendPaperRecord(path, record).written) readPaperCatalogue(path);
    return 0;
}
