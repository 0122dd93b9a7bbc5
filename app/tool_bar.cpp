// The toolbar and its hints.
#include "app/tool_bar.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "app/app_icons.h"
#include "settings/units.h"

namespace kelvaro {

namespace {

// One button's fixed data: the icon name handed to appIcon, the text used as hint, tooltip and
// accessible name, and the least width of its tooltip box in twips, which placeTooltip turns into
// pixels.
struct ButtonInfo {
    const char* icon;
    const char* text;
    int tooltipWidthTwips;
};

// By button index; the bar shows them in the order of kBarOrder.
const std::array<ButtonInfo, ToolBar::kButtons> kButtonInfo = {{
    {"open", "新しくファイルを開く", 1400},
    {"add-data", "追加してファイルを開く", 1600},
    {"save-as", "データの保存", 1000},
    {"paste-data", "クリップボードからデータの張り付け", 2500},
    {"print", "印刷開始", 840},
    {"printer-setup", "印刷設定", 840},
    {"draw", "(再)描画", 850},
    {"copy-image", "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ", 2000},
    {"property-close", "ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨｰを閉じる", 1800},
    {"new", "新規作成", 840},
    {"data-list", "データの表示", 1000},
}};

// Left to right; -1 is a separator.
constexpr std::array<int, 14> kBarOrder = {9, 0, 1, 2, -1, 7, 3, -1, 4, 5, -1, 6, 10, -1};

}  // namespace

// The index is not checked, so it must lie in 0..kButtons-1.
QString ToolBar::buttonText(int index) { return QString::fromUtf8(kButtonInfo[static_cast<std::size_t>(index)].text); }

ToolBar::ToolBar(QLabel* hint, QWidget* parent) : QToolBar(parent), hint_(hint) {
    setObjectName("toolBar");
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Always as wide as its shown buttons: none of them goes into an overflow menu.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    for (int index = 0; index < kButtons; ++index) {
        // The property button gets no parent here and kBarOrder leaves index 8 out, so the bar
        // never lays it out.
        auto* button = new QToolButton(index == kPropertyButton ? nullptr : this);
        button->setObjectName(QString("picButton%1").arg(index));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(appIcon(kButtonInfo[static_cast<std::size_t>(index)].icon));
        button->setIconSize(index == kPropertyButton ? QSize(16, 16) : QSize(24, 24));
        button->setAccessibleName(buttonText(index));
        // Routes each button's Enter, Leave, Hide and press events to eventFilter, which drives
        // the hint and the tooltip box.
        button->installEventFilter(this);
        buttons_[static_cast<std::size_t>(index)] = button;
    }
    for (int index : kBarOrder) {
        if (index < 0) {
            addSeparator();
        } else {
            // The bar keeps the button in an action of its own, through which it shows and hides it.
            addWidget(button(index))->setObjectName(QString("picButtonAction%1").arg(index));
        }
    }

    // A top-level tooltip window, so placeTooltip moves it in global coordinates and it can reach
    // past the bar.
    tooltip_ = new QLabel(this, Qt::ToolTip);
    tooltip_->setObjectName("txtmnuToolTip");
    tooltip_->setForegroundRole(QPalette::ToolTipText);
    tooltip_->setBackgroundRole(QPalette::ToolTipBase);
    tooltip_->setAutoFillBackground(true);
    tooltip_->setFrameShape(QFrame::Box);
    tooltip_->setMargin(2);
    tooltip_->hide();

    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(kTooltipDelayMs);
    connect(&tipTimer_, &QTimer::timeout, this, [this] {
        // Shows the box only while the pointer still rests on a button: Leave and Hide stop the
        // timer and disarm, and a press stops it.
        if (tooltip_->isHidden() && tipArmed_) tooltip_->show();
    });
}

void ToolBar::setCommand(int index, QAction* action) {
    // Each call adds one more connection, so setting a button's command twice makes a click
    // trigger both actions.
    connect(button(index), &QToolButton::clicked, action, &QAction::trigger);
}

void ToolBar::setButtonVisible(int index, bool visible) {
    if (index == kPropertyButton) {
        button(index)->setVisible(visible);
        return;
    }
    // A widget put on the bar by addWidget is shown and hidden through its action, so the bar
    // buttons are found by their action. The property button has none and is set directly.
    for (QAction* action : actions()) {
        if (widgetForAction(action) == button(index)) action->setVisible(visible);
    }
}

void ToolBar::setButtonsEnabled(int first, int last, bool enabled) {
    // Both ends are included and not checked; with first greater than last nothing changes.
    for (int index = first; index <= last; ++index) button(index)->setEnabled(enabled);
}

int ToolBar::indexOf(QObject* watched) const {
    for (int index = 0; index < kButtons; ++index) {
        if (buttons_[static_cast<std::size_t>(index)] == watched) return index;
    }
    // -1 for any watched object that is not one of the buttons, so eventFilter passes its events
    // on untouched.
    return -1;
}

void ToolBar::placeTooltip(int index, int pointerY) {
    const QToolButton* b = button(index);
    const ButtonInfo& info = kButtonInfo[static_cast<std::size_t>(index)];
    tooltip_->setText(QString::fromUtf8(info.text));
    tooltip_->adjustSize();
    // At least as wide as the box was meant to be; wider when the text needs it.
    tooltip_->resize(std::max(tooltip_->width(), info.tooltipWidthTwips / kScreenTwipsPerPixel), tooltip_->height());
    const QPoint origin = b->mapToGlobal(QPoint(0, 0));
    // The property button's box goes 4 px under its bottom edge; a bar button's box goes 200 twips
    // under the pointer's height within the button, both 250 twips right of the button's left
    // edge.
    const int below = index == kPropertyButton ? b->height() + 4 : pointerY + 200 / kScreenTwipsPerPixel;
    tooltip_->move(origin.x() + 250 / kScreenTwipsPerPixel, origin.y() + below);
}

bool ToolBar::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0) return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        if (index != kPropertyButton) hint_->setText(buttonText(index));
        // Once armed, a second Enter before a Leave neither moves the box nor restarts the delay.
        if (!tipArmed_) {
            const QPoint pointer = button(index)->mapFromGlobal(QCursor::pos());
            // The pointer position read at Enter can fall outside the button, so it is clamped to
            // the button's height to keep the box next to it.
            placeTooltip(index, std::clamp(pointer.y(), 0, button(index)->height()));
            tipTimer_.start();
            tipArmed_ = true;
        }
        break;
    case QEvent::Leave:
    // A button hidden under the pointer gets no Leave, so Hide clears the hint and the box as
    // well.
    case QEvent::Hide:
        if (index != kPropertyButton) hint_->clear();
        tooltip_->hide();
        tipTimer_.stop();
        tipArmed_ = false;
        break;
    case QEvent::MouseButtonPress:
        // No tooltip again until the pointer has left the button.
        tooltip_->hide();
        tipTimer_.stop();
        // Stays armed so the timer and later Enter events show nothing until a Leave disarms it.
        tipArmed_ = true;
        break;
    case QEvent::ToolTip: return true;  // our own box shows the text
    default: break;
    }
    // Every other event, clicks included, still reaches the button.
    return QToolBar::eventFilter(watched, event);
}

}  // namespace kelvaro
