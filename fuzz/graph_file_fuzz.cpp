// The graph file reader on any bytes: a fault is a message, never a crash; a file it takes writes
// back to bytes that read to the same file again.
#include <cstdlib>
#include <string>

#include "config/graph_file.h"

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GraphSettings machine;
    machine.papers = {PaperRecord{"方眼紙", 210, 297, RulingKind::Linear, 15, 20, 10, 17.5f, 17, 25}};
    looksLikeGraphFile(bytes.substr(0, 512));
    const GraphFileRead read = readGraphFile(bytes, machine);
    if (!read.ok) {
        if (read.message.text.empty()) std::abort();
        return 0;
    }
    const std::string written = writeGraphFile(read.workspace);
    if (!looksLikeGraphFile(written.substr(0, 512))) std::abort();
    const GraphFileRead again = readGraphFile(written, machine);
    if (!again.ok || writeGraphFile(again.workspace) != written) std::abort();
    return 0;
}
