// The built-in pictures.
#include "app/app_icons.h"

#include <QLabel>

// The resources live in a static library: register them before the first look-up.
static void registerAppIcons() { Q_INIT_RESOURCE(app_icons); }

namespace kelvaro {

QString appIconPath(const char* name) {
    static const bool registered = (registerAppIcons(), true);
    (void)registered;
    return QStringLiteral(":/icons/") + QString::fromLatin1(name) + QStringLiteral(".svg");
}

QIcon appIcon(const char* name) { return QIcon(appIconPath(name)); }

QLabel* pictureLabel(const char* name, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(appIcon(name).pixmap(size));
    label->setFixedSize(size);
    return label;
}

}  // namespace kelvaro
