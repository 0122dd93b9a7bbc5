// Printing on a print queue.
#include "output/qt/queue_printing.h"

#include <QPrintEngine>
#include <QPrinter>

#include <cmath>
#include <cstdio>

namespace kelvaro {
namespace {

// The CUPS print engine's property that carries job options as name, value pairs.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job option that has the print system print the page exactly as drawn.
constexpr const char* kNoScalingOption = "print-scaling";
constexpr const char* kNoScalingValue = "none";

std::string reasonText(QueueFault fault) {
    switch (fault) {
    case QueueFault::None: return "";
    case QueueFault::NoPrinter: return "ﾌﾟﾘﾝﾀが見つかりません。";
    case QueueFault::NoScheduler: return "印刷ｼｽﾃﾑ (CUPS) に接続できません。";
    case QueueFault::NoAnswer:
        return "印刷ｼｽﾃﾑ (CUPS) が" + std::to_string(kSchedulerTimeLimit.count()) + "秒以内に応答しません。";
    case QueueFault::Cancelled: return "印刷を中止しました。";
    case QueueFault::NoSuchQueue: return "このﾌﾟﾘﾝﾀはありません。";
    case QueueFault::Rejecting: return "このﾌﾟﾘﾝﾀは印刷を受け付けていません。";
    case QueueFault::Paused: return "このﾌﾟﾘﾝﾀは一時停止しています。";
    case QueueFault::JobRefused: return "印刷ｼｽﾃﾑが印刷を受け付けませんでした。";
    case QueueFault::JobEnded: return "印刷は取り消されました。";
    }
    return "";
}

// The ISO A sizes and the North American ones by the names every print system knows; any other
// size by the PDF page's measures, which a queue matches to its own size of those measures or
// takes as a custom size. In millimetres rounded up to the hundredth: the print system keeps
// hundredths, and a page a fraction of a point smaller than the PDF's gets it centred.
std::string mediaName(const QPageSize& size) {
    switch (size.id()) {
    case QPageSize::A2:
    case QPageSize::A3:
    case QPageSize::A4:
    case QPageSize::A5:
    case QPageSize::A6:
    case QPageSize::Letter:
    case QPageSize::Legal: return size.key().toStdString();
    default: break;
    }
    const QSize points = size.sizePoints();
    const auto mm = [](int pt) {
        const long hundredths = static_cast<long>(std::ceil(pt * 2540.0 / 72 - 1e-6));
        char text[32];
        std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
        return std::string(text);
    };
    return "Custom." + mm(points.width()) + "x" + mm(points.height()) + "mm";
}

}  // namespace

QueueChoice chooseQueue(CupsConnection& cups, const std::string& wanted, const QPageSize& size) {
    QueueChoice choice;
    choice.queue = wanted;
    if (wanted.empty()) {
        const std::vector<std::string> names = cups.queueNames();
        // Nothing listening where the scheduler should be: a system without printers.
        if (cups.fault() == QueueFault::NoScheduler) {
            choice.fault = QueueFault::NoPrinter;
            choice.detail = reasonText(QueueFault::NoScheduler);
            return choice;
        }
        if (cups.fault() == QueueFault::None) choice.queue = names.empty() ? std::string() : cups.defaultQueue();
        if (cups.fault() == QueueFault::None && choice.queue.empty()) {
            choice.fault = QueueFault::NoPrinter;
            return choice;
        }
    }
    if (cups.fault() == QueueFault::None) cups.checkQueue(choice.queue);
    if (cups.fault() == QueueFault::None) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        choice.margins = cups.printableMargins(choice.queue, mm.width(), mm.height());
    }
    choice.fault = cups.fault();
    choice.detail = cups.detail();
    if (choice.fault != QueueFault::None) choice.margins.reset();
    return choice;
}

UserMessage queueFaultMessage(const char* title, const std::string& queue, QueueFault fault,
                              const std::string& detail) {
    std::string text = queue.empty() ? std::string() : "ﾌﾟﾘﾝﾀ \"" + queue + "\" に印刷できません。\n";
    text += reasonText(fault);
    if (!detail.empty() && fault != QueueFault::Cancelled) text += "\n" + detail;
    return {title, text, MessageIcon::Warning};
}

JobOptions jobOptions(const QPageSize& size, bool landscape, const QPrinter* setup) {
    JobOptions options;
    options.emplace_back("media", mediaName(size));
    if (landscape) options.emplace_back("landscape", "");
    if (setup) {
        if (setup->copyCount() > 1) {
            options.emplace_back("copies", std::to_string(setup->copyCount()));
            if (setup->collateCopies()) options.emplace_back("Collate", "True");
        }
        if (setup->duplex() == QPrinter::DuplexLongSide) options.emplace_back("sides", "two-sided-long-edge");
        if (setup->duplex() == QPrinter::DuplexShortSide) options.emplace_back("sides", "two-sided-short-edge");
        if (QPrintEngine* engine = const_cast<QPrinter*>(setup)->printEngine()) {
            const QStringList chosen = engine->property(kCupsOptionsProperty).toStringList();
            for (qsizetype at = 0; at + 1 < chosen.size(); at += 2) {
                if (chosen[at] == QLatin1String(kNoScalingOption)) continue;
                options.emplace_back(chosen[at].toStdString(), chosen[at + 1].toStdString());
            }
        }
    }
    // The page exactly as drawn, never fitted to the printable area.
    options.emplace_back(kNoScalingOption, kNoScalingValue);
    return options;
}

QueueFault sendToQueue(CupsConnection& cups, const std::string& queue, const std::string& pdf,
                       const JobOptions& options) {
    cups.submitPdf(queue, "Kelvaro", pdf, options);
    return cups.fault();
}

}  // namespace kelvaro
