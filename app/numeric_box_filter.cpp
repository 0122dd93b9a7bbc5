// The wizards' number boxes.
#include "app/numeric_box_filter.h"

#include <QLineEdit>

#include "paper/numeric_text_filter.h"

namespace kelvaro {

void filterBoxText(QLineEdit* box, bool digitsOnly) {
    const auto kept = [digitsOnly](const QString& text) {
        return QString::fromStdString(filterNumericText(text.toStdString(), digitsOnly));
    };
    QObject::connect(box, &QLineEdit::textChanged, box, [box, kept](const QString& text) {
        const QString filtered = kept(text);
        if (filtered == text) return;
        // The caret stays behind the characters kept before it.
        const int caret = static_cast<int>(kept(text.left(box->cursorPosition())).size());
        box->setText(filtered);
        box->setCursorPosition(caret);
    });
}

}  // namespace kelvaro
