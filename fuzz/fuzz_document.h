// Documents and workspaces that the runs of a target share: a new Document allocates and fills
// its whole table, which would cost more than most runs.
#pragma once

#include <utility>

#include "document/data_table.h"
#include "settings/workspace.h"

namespace kelvaro {

// `document` as a new one, keeping its table's memory.
inline void renewDocument(Document& document) {
    clearDocument(document);
    document.records = {};
    document.state = {};
}

// Document number `slot` of this process, as a new one.
inline Document& freshDocument(int slot) {
    static Document documents[2];
    renewDocument(documents[slot]);
    return documents[slot];
}

// The workspace of this process, as a new one but for its table's cells and counts, which
// initializeWorkspace (the start of every run) clears.
inline Workspace& freshWorkspace() {
    static Workspace workspace;
    Document document = std::move(workspace.document);
    document.records = {};
    document.state = {};
    workspace = Workspace{std::move(document), {}, {}, {}, {}};
    return workspace;
}

}  // namespace kelvaro
