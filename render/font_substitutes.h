// The installed faces that stand in for the Windows Japanese faces the pass asks for.
#pragma once

#include <string>
#include <vector>

namespace kelvaro {

// The faces to use, best first, for a face the pass names ("ＭＳ Ｐゴシック" gives IPAPGothic
// first); empty for a face that needs no stand-in.
const std::vector<std::string>& fontSubstitutes(const std::string& face);

// Every face with stand-ins, for installing them all at once.
std::vector<std::string> substitutedFaces();

}  // namespace kelvaro
