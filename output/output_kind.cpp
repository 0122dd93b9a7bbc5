// Output kinds and their extensions.
#include "output/output_kind.h"

#include "document/ascii_text.h"

namespace kelvaro {

// A linear search of the table. A kind not in it, such as None, gives "".
const char* outputKindExtension(OutputKind kind) {
    for (const OutputKindExtension& k : kOutputKindExtensions)
        if (k.kind == kind) return k.extension;
    return "";
}

std::optional<OutputKind> outputKindForExtension(std::string_view extension) {
    // Lowering makes ".PNG" and ".png" match. The dot must be part of the argument.
    const std::string lowered = lowerAscii(extension);
    for (const OutputKindExtension& k : kOutputKindExtensions)
        if (lowered == k.extension) return k.kind;
    return std::nullopt;
}

std::optional<OutputKind> outputKindForPath(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "a.b/c" has no kind. "out/pic.SVG"
    // gives ".SVG", which is Svg, and "file." gives ".", which is no kind.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    return outputKindForExtension(path.substr(dot));
}

}  // namespace kelvaro
