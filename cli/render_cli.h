// The run of one kelvaro-render conversion.
#pragma once

#include <iosfwd>

#include "cli/render_options.h"

namespace kelvaro {

// Reads options.dataPath, applies the actions and writes the output; messages go to `err` as
// "title: text", the report (when asked for) to `out`.
int runRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvaro
