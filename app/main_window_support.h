// Small helpers that the main window's files share: text conversion, list filling, the wait cursor.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <string>
#include <string_view>

#include "app/paper_canvas.h"
#include "render/qt/qt_text.h"

namespace kelvaro::window {

// The names of the history's steps, as the undo and redo captions show them.
inline constexpr std::string_view kStepListEntry = "ﾃﾞｰﾀの入力";
inline constexpr std::string_view kStepCut = "切り取り";
inline constexpr std::string_view kStepPaste = "貼り付け";
inline constexpr std::string_view kStepDelete = "削除";
inline constexpr std::string_view kStepInsertRow = "行の挿入";
inline constexpr std::string_view kStepListReadBack = "ﾃﾞｰﾀ一覧からの描画";
inline constexpr std::string_view kStepClipboardData = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け";
inline constexpr std::string_view kStepAddData = "ﾃﾞｰﾀの追加";
inline constexpr std::string_view kStepAllSeries = "描画ｽﾀｲﾙの一括変換";
inline constexpr std::string_view kStepTitleFont = "ﾀｲﾄﾙのﾌｫﾝﾄ";
inline constexpr std::string_view kStepTitlesToDefault = "ﾀｲﾄﾙ表示位置のﾃﾞﾌｫﾙﾄ";
inline constexpr std::string_view kStepFrameDrop = "枠の移動";
inline constexpr std::string_view kStepFrameResize = "枠のｻｲｽﾞ変更";
inline constexpr std::string_view kStepTitleDrop = "ﾀｲﾄﾙの移動";
inline constexpr std::string_view kStepFormulaData = "数式→データコンバータ";
inline constexpr std::string_view kStepWatchedRead = "ﾃﾞｰﾀﾌｧｲﾙの更新";
// A property sheet row's or a style table column's change: its caption and "の変更".
inline std::string changeStepName(std::string_view caption) { return std::string(caption) + "の変更"; }

inline QString qs(std::string_view text) { return qtString(text); }
inline std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

template <typename Items>
void fillList(QComboBox* list, const Items& items) {
    for (const auto& item : items) list->addItem(qs(item));
}

// Twips of the main window as the layout holds them, from pixels.
inline float pixelsToTwips(int pixels) { return static_cast<float>(pixels * kScreenTwipsPerPixel); }

// Room left on the screen for the window manager's title bar and borders, which a window cannot
// know before it is shown.
inline const QSize kWindowDecorationAllowance(16, 48);

// A wait cursor for the length of a command.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kelvaro::window
