// The About box.
#include "app/about_box.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "app/app_icons.h"
#include "app/project_links.h"

namespace kelvaro {

namespace {

// A blue, underlined text with a hand cursor that opens `url` when clicked.
QLabel* linkLabel(const char* name, const QString& text, const QUrl& url, QWidget* parent) {
    // The label gets `parent` as its Qt parent, which deletes it along with the dialog.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The address is written fully encoded and the shown text is HTML-escaped, so an "&" or "<" in
    // the text shows as itself instead of being read as markup.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%2</a>")
                       .arg(url.toString(QUrl::FullyEncoded), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setCursor(Qt::PointingHandCursor);
    // The label does not open links itself; a click reaches only the connection below, which opens
    // the captured QUrl rather than the href text.
    label->setOpenExternalLinks(false);
    // The lambda keeps its own copy of `url`, and the label is the context, so the connection ends
    // when the label is destroyed.
    QObject::connect(label, &QLabel::linkActivated, label, [url](const QString&) { QDesktopServices::openUrl(url); });
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form2");
    setWindowTitle("ﾊﾞｰｼﾞｮﾝ情報");
    // The box deletes itself once closed, so it must be made with new, and no pointer to it may be
    // kept after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // Column 0 holds the large picture over rows 0 to 2 and the small icon in row 5; column 1
    // holds the texts in rows 0 to 4 and OK in row 5.
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    auto* picture = pictureLabel("program", QSize(64, 64), this);
    picture->setObjectName("Image1");
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);

    auto* name = new QLabel("Kelvaro32 ver2.02", this);
    name->setObjectName("Label1");
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(12.75);
    name->setFont(bold);
    auto* kind = new QLabel("３２ビットグラフ作成ソフト", this);
    kind->setObjectName("Label3");
    QFont italic = kind->font();
    italic.setItalic(true);
    kind->setFont(italic);
    grid->addWidget(name, 0, 1);
    grid->addWidget(kind, 1, 1);

    const QString mail = QString::fromLatin1(kProjectContactAddress);
    const QString home = QString::fromLatin1(kProjectHomePage);
    // The "mailto:" scheme makes the desktop open a mail program, while the label shows the bare
    // address.
    grid->addWidget(linkLabel("Label4", mail, QUrl("mailto:" + mail), this), 2, 1);
    grid->addWidget(linkLabel("Label5", home, QUrl(home), this), 3, 1);
    auto* licence = new QLabel("ﾗｲｾﾝｽ: GNU GPL ﾊﾞｰｼﾞｮﾝ3 以降 (GPL-3.0-or-later)", this);
    licence->setObjectName("lblLicense");
    grid->addWidget(licence, 4, 1);

    auto* icon = pictureLabel("program", QSize(16, 16), this);
    icon->setObjectName("Image2");
    grid->addWidget(icon, 5, 0, Qt::AlignBottom | Qt::AlignHCenter);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command1");
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    ok->setMinimumWidth(88);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 5, 1, Qt::AlignRight);
    // Each side is the larger of the layout's hint and the minimum: a hint of 280×200 gives
    // 300×200, and the box cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(300, 162)));
}

}  // namespace kelvaro
