// The kinds of file the program writes, the data as CSV and the picture's image files, with the
// one table of their extensions that the save command and kelvaro-render read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaro {

enum class OutputKind { None, Csv, Emf, Wmf, Bmp, Png, Svg, Pdf };

struct OutputKindExtension {
    OutputKind kind;
    const char* extension;  // lower case, with its dot
};
// In the order kelvaro-render lists them.
inline constexpr std::array<OutputKindExtension, 7> kOutputKindExtensions = {{{OutputKind::Csv, ".csv"},
                                                                              {OutputKind::Png, ".png"},
                                                                              {OutputKind::Svg, ".svg"},
                                                                              {OutputKind::Pdf, ".pdf"},
                                                                              {OutputKind::Emf, ".emf"},
                                                                              {OutputKind::Wmf, ".wmf"},
                                                                              {OutputKind::Bmp, ".bmp"}}};

// ".emf" for OutputKind::Emf; "" for None.
const char* outputKindExtension(OutputKind kind);

// The kind of an extension with its dot (".EMF", any ASCII case), if any.
std::optional<OutputKind> outputKindForExtension(std::string_view extension);

// The kind that a file name's extension asks for: the part from its last dot, when that dot is in
// the last path component.
std::optional<OutputKind> outputKindForPath(std::string_view path);

}  // namespace kelvaro
