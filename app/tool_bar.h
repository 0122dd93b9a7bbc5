// The main window's toolbar: eleven flat buttons `picButton0`..`picButton10` that raise under the
// pointer and sink while pressed, each running one menu command. While the pointer rests on a
// button its hint stands in the left status pane, and after 800 ms the tooltip box
// `txtmnuToolTip` shows the same text below the pointer until the pointer leaves or a button is
// pressed. Button 8 is not on the bar: it sits on the property window's title and toggles it.
#pragma once

#include <QTimer>
#include <QToolBar>
#include <array>

class QAction;
class QLabel;
class QToolButton;

namespace kelvaro {

class ToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kButtons = 11;
    static constexpr int kPropertyButton = 8;
    static constexpr int kTooltipDelayMs = 800;

    // `hint` is the left status pane's label.
    ToolBar(QLabel* hint, QWidget* parent = nullptr);

    QToolButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    QLabel* tooltipBox() const { return tooltip_; }
    // How long the pointer rests on a button before the tooltip box shows (kTooltipDelayMs unless
    // set; tests shorten it).
    int tooltipDelayMs() const { return tipTimer_.interval(); }
    void setTooltipDelayMs(int delayMs) { tipTimer_.setInterval(delayMs); }

    // The command a button runs when it is clicked.
    void setCommand(int index, QAction* action);
    void setButtonVisible(int index, bool visible);
    void setButtonsEnabled(int first, int last, bool enabled);

    // The hint and tooltip text of a button.
    static QString buttonText(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QObject* watched) const;
    void placeTooltip(int index, int pointerY);

    QLabel* hint_;
    QLabel* tooltip_ = nullptr;
    QTimer tipTimer_;
    bool tipArmed_ = false;
    std::array<QToolButton*, kButtons> buttons_{};
};

}  // namespace kelvaro
