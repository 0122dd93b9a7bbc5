// The About box `Form2`: the program's name and version, its picture, and two links, the
// project's home page and its contact address. Modeless; OK closes it.
#pragma once

#include <QDialog>

namespace kelvaro {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace kelvaro
