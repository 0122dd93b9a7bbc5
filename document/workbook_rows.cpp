// The row cut of a sheet part's XML.
#include "document/workbook_rows.h"

#include <algorithm>
#include <cstring>

namespace kelvaro {
namespace {

// The part after the first colon, so "table:table-row" gives "table-row"; a name without a prefix
// is returned as it is.
std::string_view localName(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The qualified name of a tag token "<name ...>" or "</name>".
std::string_view tagName(std::string_view token) {
    // Skips "<" or "</". The name ends at whitespace, ">" or the "/" of a self-closing tag, so
    // "<row r=\"1\"/>" gives "row".
    std::size_t start = token.size() > 1 && token[1] == '/' ? 2 : 1;
    std::size_t end = start;
    while (end < token.size() && token[end] != '>' && token[end] != '/' && token[end] != ' ' && token[end] != '\t' &&
           token[end] != '\r' && token[end] != '\n')
        ++end;
    return token.substr(start, end - start);
}

}  // namespace

std::size_t RowCut::tokenEnd(std::size_t at) const {
    const std::string_view rest = std::string_view(pending_).substr(at);
    auto after = [&](std::string_view close) {
        const std::size_t found = rest.find(close);
        return found == std::string_view::npos ? std::string_view::npos : at + found + close.size();
    };
    // Comments, CDATA sections and processing instructions end at their own closers, because they
    // may hold a '>' or quotes that the tag scan below would misread.
    if (rest.compare(0, 4, "<!--") == 0) return after("-->");
    if (rest.compare(0, 9, "<![CDATA[") == 0) return after("]]>");
    if (rest.compare(0, 2, "<?") == 0) return after("?>");
    // A short rest such as "<!-" may still turn out to be a comment or CDATA once more text comes,
    // so it waits instead of being read as a tag.
    if (rest.size() < 9 && (std::string_view("<![CDATA[").substr(0, rest.size()) == rest ||
                            std::string_view("<!--").substr(0, std::min<std::size_t>(rest.size(), 4)) == rest))
        return std::string_view::npos;
    // A '>' inside a quoted attribute value does not end the tag.
    char quote = 0;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at + i + 1;
        }
    }
    return std::string_view::npos;
}

void RowCut::startTag(std::string_view local, std::string_view token, bool selfClosing) {
    const bool xlsx = markup_ == Markup::Xlsx;
    // Counting restarts at each table, so each .ods table keeps its own first rows.
    if (local == (xlsx ? "sheetData" : "table")) valuedRows_ = 0;
    if (local == (xlsx ? "row" : "table-row")) {
        // This is reached at the first row start after keptRows_ valued rows. With keptRows_ 2 and
        // both first rows valued, the third row's start tag lands here.
        if (valuedRows_ >= keptRows_) {
            cut_ = true;
            // take pushed this row onto open_, so it is popped before the others are closed, and
            // its start tag never reaches the output.
            if (xlsx) {
                // One table per part: nothing after this row is wanted.
                if (!selfClosing) open_.pop_back();
                closeOpenElements();
                done_ = true;
                return;
            }
            // An .ods part may hold more tables, so only this row is skipped. A self-closing row
            // needs no skipping, since its token is not emitted.
            dropping_ = !selfClosing;
            if (dropping_) droppedRowEnd_ = "</" + std::string(tagName(token)) + ">";
            return;
        }
        // A self-closing row is emitted but never counted, because only passKeptRow counts rows.
        inRow_ = !selfClosing;
        if (inRow_) rowEnd_ = "</" + std::string(tagName(token)) + ">";
        rowScanned_ = 0;
    }
    emit(token);
}

bool RowCut::holdsValue(std::string_view row) const {
    auto has = [&](std::string_view marker) { return row.find(marker) != std::string_view::npos; };
    // This runs on the row's content after its start tag. "<v " catches a value element that has
    // attributes.
    if (markup_ == Markup::Xlsx) return has("<v>") || has("<v ") || has("<f>") || has("<f ") || has("<is>");
    return has("office:value-type") || has("table:formula") || has("<text:p");
}

void RowCut::endTag(std::string_view local) {
    if (local == (markup_ == Markup::Xlsx ? "row" : "table-row")) {
        if (dropping_) {
            dropping_ = false;
            return;
        }
        inRow_ = false;
    }
}

void RowCut::take(std::string_view token) {
    // Comments, CDATA, processing instructions and declarations pass through and are not tracked
    // in open_.
    if (token.size() < 2 || token[1] == '!' || token[1] == '?') {
        emit(token);
        return;
    }
    const std::string_view name = tagName(token);
    if (token[1] == '/') {
        // Pops the innermost open element whatever its name.
        if (!open_.empty()) open_.pop_back();
        // Read before endTag clears it, so a dropped row's own end tag is not emitted.
        const bool wasDropping = dropping_;
        endTag(localName(name));
        if (!wasDropping) emit(token);
        return;
    }
    const bool selfClosing = token.size() >= 2 && token[token.size() - 2] == '/';
    if (!selfClosing) open_.emplace_back(name);
    if (dropping_) return;
    startTag(localName(name), token, selfClosing);
}

void RowCut::closeOpenElements() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) out_ += "</" + *it + ">";
    open_.clear();
}

// Each step passes what starts at `at` and returns where the next starts; `waiting` when the
// rest has to wait for more text.
std::size_t RowCut::skipDroppedRow(std::size_t at, bool& waiting) {
    // Rows do not nest: the dropped row ends at its first end tag.
    const std::size_t end = pending_.find(droppedRowEnd_, at);
    if (end == std::string::npos) {
        waiting = true;
        // Keeps the last droppedRowEnd_.size()-1 bytes, enough for an end tag split across pieces;
        // process erases everything before them. With "</table:table-row>" (18 bytes) and 1000
        // bytes waiting from 0, it returns 983.
        return std::max(at, pending_.size() - std::min(pending_.size(), droppedRowEnd_.size() - 1));
    }
    if (!open_.empty()) open_.pop_back();
    dropping_ = false;
    return end + droppedRowEnd_.size();
}

std::size_t RowCut::passKeptRow(std::size_t at, bool last, bool& waiting) {
    // A kept row is passed whole: only whether it holds a value matters here.
    const std::size_t from = std::max(at, at + rowScanned_ - std::min(rowScanned_, rowEnd_.size() - 1));
    const std::size_t end = pending_.find(rowEnd_, from);
    if (end == std::string::npos) {
        waiting = true;
        if (last) emit(std::string_view(pending_).substr(at));
        rowScanned_ = pending_.size() - at;
        // Unless last, the row stays whole in pending_, so holdsValue later sees all of it at
        // once.
        return last ? pending_.size() : at;
    }
    // The row from just after its already emitted start tag through its end tag.
    const std::string_view row = std::string_view(pending_).substr(at, end + rowEnd_.size() - at);
    if (holdsValue(row)) ++valuedRows_;
    emit(row);
    if (!open_.empty()) open_.pop_back();
    inRow_ = false;
    return end + rowEnd_.size();
}

std::size_t RowCut::passMarkup(std::size_t at, bool last, bool& waiting) {
    const std::size_t lt = pending_.find('<', at);
    if (lt == std::string::npos) {
        emit(std::string_view(pending_).substr(at));
        return pending_.size();
    }
    emit(std::string_view(pending_).substr(at, lt - at));
    const std::size_t end = tokenEnd(lt);
    if (end == std::string_view::npos) {
        waiting = true;
        if (last) emit(std::string_view(pending_).substr(lt));
        // If not last, the partial token stays in pending_ from its '<'. If last, it is emitted
        // unfinished.
        return last ? pending_.size() : lt;
    }
    take(std::string_view(pending_).substr(lt, end - lt));
    return end;
}

void RowCut::process(bool last) {
    std::size_t at = 0;
    bool waiting = false;
    while (at < pending_.size() && !done_ && !waiting) {
        if (dropping_) at = skipDroppedRow(at, waiting);
        else if (inRow_) at = passKeptRow(at, last, waiting);
        else at = passMarkup(at, last, waiting);
    }
    // Consumed bytes are erased, so pending_ holds only what waits and each call starts at 0.
    pending_.erase(0, at);
}

bool RowCut::feed(std::string_view piece) {
    // Once done_ is set, pieces are ignored, and the false return tells the caller it can stop
    // unpacking.
    if (done_) return false;
    pending_.append(piece);
    process(false);
    return !done_;
}

std::string RowCut::finish() {
    // With last set, each step emits what it still holds instead of waiting.
    if (!done_) process(true);
    pending_.clear();
    return std::move(out_);
}

}  // namespace kelvaro
