// The wizards' number boxes: what is typed keeps only its digits (and points).
#pragma once

class QLineEdit;

namespace kelvaro {

// At every change of the box's text, keeps what `filterNumericText` lets through.
void filterBoxText(QLineEdit* box, bool digitsOnly);

}  // namespace kelvaro
