// Qt's own texts (standard buttons, file dialogs, editor menus) in Japanese, like the rest of the
// program.
#pragma once

class QCoreApplication;

namespace kelvaro {

// Loads Qt's Japanese translation from Qt's translations folder into `app`; false when it is
// not installed, and Qt's texts stay English.
bool installQtTranslation(QCoreApplication& app);

}  // namespace kelvaro
