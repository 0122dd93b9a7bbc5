// kelvaro-render's report: the pass's axes, fit texts and messages as JSON.
#pragma once

#include <string>

#include "document/data_table.h"
#include "render/render_graph.h"

namespace kelvaro {

// A JSON string literal of a UTF-8 text, quotes included.
std::string jsonString(const std::string& text);

// One JSON object and a line end: each axis's range, map and labels, each drawn series' fit
// text, the pass's messages.
std::string reportJson(const RenderResult& result, const Document& document);

}  // namespace kelvaro
