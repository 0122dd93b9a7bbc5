// Printing on a print queue through our own submission: the queue chosen and checked, the page
// drawn into a PDF from the queue's exact printable corner, the job sent and its outcome read,
// so that every failure can be said.
#pragma once

#include <QPageSize>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/user_message.h"
#include "output/qt/cups_queue.h"

class QPrinter;

namespace kelvaro {

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The queue a print goes to and what it gives the paper.
struct QueueChoice {
    std::string queue;  // the queue asked for, or the default one
    QueueFault fault = QueueFault::None;
    std::string detail;                         // the scheduler's words on the fault
    std::optional<PrintableMarginsMm> margins;  // when there is no fault
};

// The queue `wanted` (empty: the default), checked, with its margins for the paper of `size`.
QueueChoice chooseQueue(CupsConnection& cups, const std::string& wanted, const QPageSize& size);

// The message on a fault of printing on `queue` (the printer named, then the reason).
UserMessage queueFaultMessage(const char* title, const std::string& queue, QueueFault fault, const std::string& detail);

// The options of a job: the paper, the orientation, the page exactly as drawn, then what the
// printer setup chose on `setup` (copies, sides, its options), when given.
JobOptions jobOptions(const QPageSize& size, bool landscape, const QPrinter* setup);

// Sends the PDF as a job "Kelvaro"; the fault (None when the scheduler took it).
QueueFault sendToQueue(CupsConnection& cups, const std::string& queue, const std::string& pdf,
                       const JobOptions& options);

}  // namespace kelvaro
