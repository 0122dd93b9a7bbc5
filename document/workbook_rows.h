// A sheet part's XML cut after the rows a read can take: a part of a million rows is unpacked
// piece by piece and only its first rows, with the markup around them, reach the parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// Passes an XML text through, dropping in each table the row elements that follow its
// `keptRows`-th row holding a value. A row holds a value when it has a value, formula or text
// element (.xlsx: v, f, is; .ods: text:p, or a cell with a value type or formula). For an .xlsx
// sheet part, which holds one table, the cut ends the text: the elements still open are closed
// and what follows is not read.
class RowCut {
public:
    enum class Markup { Xlsx, Ods };
    RowCut(Markup markup, int keptRows) : markup_(markup), keptRows_(keptRows) {}

    // Takes the next piece of the text; false once the rest of the text is not needed.
    bool feed(std::string_view piece);
    // The text as cut, after the last piece.
    std::string finish();
    // The bytes held so far: what is kept and what waits for the rest of a token.
    std::size_t held() const { return out_.size() + pending_.size(); }
    // Whether any row was dropped.
    bool cut() const { return cut_; }

private:
    // The end of the markup token that starts at pending_[at] ('<'), or npos when it is not
    // complete yet.
    std::size_t tokenEnd(std::size_t at) const;
    void take(std::string_view token);
    void startTag(std::string_view local, std::string_view token, bool selfClosing);
    void endTag(std::string_view local);
    void process(bool last);
    std::size_t skipDroppedRow(std::size_t at, bool& waiting);
    std::size_t passKeptRow(std::size_t at, bool last, bool& waiting);
    std::size_t passMarkup(std::size_t at, bool last, bool& waiting);
    void emit(std::string_view bytes) {
        if (!dropping_) out_.append(bytes);
    }
    // Closes the elements around the cut, the dropped row's no more among them.
    void closeOpenElements();
    bool holdsValue(std::string_view row) const;

    const Markup markup_;
    const int keptRows_;
    std::string pending_;
    std::string out_;
    std::vector<std::string> open_;  // qualified names of the elements open at this point
    int valuedRows_ = 0;             // in the current table
    bool inRow_ = false;             // inside a kept row, which is passed on whole once its end is here
    std::string rowEnd_;             // the kept row's end tag
    std::size_t rowScanned_ = 0;     // how much of the kept row has been searched for its end
    bool dropping_ = false;          // inside a dropped row
    std::string droppedRowEnd_;      // the end tag of the dropped row: what is before it is passed over unread
    bool cut_ = false;
    bool done_ = false;
};

}  // namespace kelvaro
