// The program's own pictures: the toolbar icons, the wizards' side picture and the program's
// picture, drawn as SVG in app/icons and built into the program.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace kelvaro {

// ":/icons/NAME.svg".
QString appIconPath(const char* name);
QIcon appIcon(const char* name);
// A label that shows the picture NAME at `size`.
QLabel* pictureLabel(const char* name, QSize size, QWidget* parent);

}  // namespace kelvaro
