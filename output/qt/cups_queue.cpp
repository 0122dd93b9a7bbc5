// The scheduler connection.
#include "output/qt/cups_queue.h"

#include <cups/cups.h>

#include <cmath>
#include <cstring>

namespace kelvaro {
namespace {

// The connection's timeout asks this often whether to go on waiting.
constexpr double kTimeoutStepSeconds = 0.2;

int keepWaitingCallback(http_t*, void* connection) {
    return static_cast<const CupsConnection*>(connection)->keepWaiting() ? 1 : 0;
}

struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    ~Dests() {
        if (list) cupsFreeDests(count, list);
    }
};

struct NamedDest {
    cups_dest_t* dest = nullptr;
    ~NamedDest() {
        if (dest) cupsFreeDests(1, dest);
    }
};

struct DestInfo {
    cups_dinfo_t* info = nullptr;
    ~DestInfo() {
        if (info) cupsFreeDestInfo(info);
    }
};

std::string optionOf(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

PrintableMarginsMm marginsOf(const cups_size_t& size) {
    return {size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0};
}

}  // namespace

CupsConnection::CupsConnection(std::chrono::milliseconds limit, const std::atomic<bool>* cancel)
    : deadline_(std::chrono::steady_clock::now() + limit), cancel_(cancel) {}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

bool CupsConnection::keepWaiting() const {
    if (cancel_ && cancel_->load()) return false;
    return std::chrono::steady_clock::now() < deadline_;
}

bool CupsConnection::connect() {
    fault_ = QueueFault::None;
    detail_.clear();
    if (tried_) {
        if (!http_) fault_ = QueueFault::NoScheduler;
        return http_ != nullptr;
    }
    tried_ = true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    int cancelled = 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1)), &cancelled);
    if (!http_) {
        fault_ = keepWaiting() ? QueueFault::NoScheduler : QueueFault::NoAnswer;
        detail_ = cupsServer();
        return false;
    }
    httpSetTimeout(http_, kTimeoutStepSeconds, keepWaitingCallback, this);
    return true;
}

void CupsConnection::noteFailure() {
    detail_ = cupsLastErrorString() ? cupsLastErrorString() : "";
    if (cancel_ && cancel_->load()) {
        fault_ = QueueFault::Cancelled;
        return;
    }
    if (!keepWaiting()) {
        fault_ = QueueFault::NoAnswer;
        return;
    }
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND: fault_ = QueueFault::NoSuchQueue; return;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: fault_ = QueueFault::Rejecting; return;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: fault_ = QueueFault::NoScheduler; return;
    default: fault_ = QueueFault::JobRefused; return;
    }
}

std::vector<std::string> CupsConnection::queueNames() {
    std::vector<std::string> names;
    if (!connect()) return names;
    Dests dests;
    dests.count = cupsGetDests2(http_, &dests.list);
    if (dests.count <= 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        noteFailure();
        return names;
    }
    for (int i = 0; i < dests.count; ++i)
        if (!dests.list[i].instance) names.emplace_back(dests.list[i].name);
    return names;
}

std::string CupsConnection::defaultQueue() {
    if (!connect()) return {};
    NamedDest named{cupsGetNamedDest(http_, nullptr, nullptr)};
    if (!named.dest) {
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            noteFailure();
        return {};
    }
    return named.dest->name;
}

QueueFault CupsConnection::checkQueue(const std::string& queue) {
    if (!connect()) return fault_;
    NamedDest named{cupsGetNamedDest(http_, queue.c_str(), nullptr)};
    if (!named.dest) {
        noteFailure();
        if (fault_ == QueueFault::JobRefused) fault_ = QueueFault::NoSuchQueue;
        return fault_;
    }
    detail_ = optionOf(*named.dest, "printer-state-message");
    if (detail_.empty()) detail_ = optionOf(*named.dest, "printer-state-reasons");
    if (optionOf(*named.dest, "printer-is-accepting-jobs") == "false") fault_ = QueueFault::Rejecting;
    else if (optionOf(*named.dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED)) fault_ = QueueFault::Paused;
    return fault_;
}

std::optional<PrintableMarginsMm> CupsConnection::printableMargins(const std::string& queue, double widthMm,
                                                                   double heightMm) {
    if (!connect()) return std::nullopt;
    NamedDest named{cupsGetNamedDest(http_, queue.c_str(), nullptr)};
    if (!named.dest) {
        noteFailure();
        return std::nullopt;
    }
    DestInfo info{cupsCopyDestInfo(http_, named.dest)};
    if (!info.info) {
        noteFailure();
        return std::nullopt;
    }
    cups_size_t size{};
    const int width = static_cast<int>(std::lround(widthMm * 100)), length = static_cast<int>(std::lround(heightMm * 100));
    if (cupsGetDestMediaBySize(http_, named.dest, info.info, width, length, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return marginsOf(size);
    if (!keepWaiting()) {
        noteFailure();
        return std::nullopt;
    }
    if (cupsGetDestMediaDefault(http_, named.dest, info.info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) return marginsOf(size);
    return PrintableMarginsMm{};
}

int CupsConnection::submitPdf(const std::string& queue, const std::string& title, const std::string& pdf,
                              const std::vector<std::pair<std::string, std::string>>& options) {
    if (!connect()) return 0;
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    const int job = cupsCreateJob(http_, queue.c_str(), title.c_str(), count, list);
    cupsFreeOptions(count, list);
    if (job <= 0) {
        noteFailure();
        return 0;
    }
    bool sent = cupsStartDocument(http_, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    for (std::size_t at = 0; sent && at < pdf.size();) {
        const std::size_t piece = std::min<std::size_t>(pdf.size() - at, 65536);
        sent = cupsWriteRequestData(http_, pdf.data() + at, piece) == HTTP_STATUS_CONTINUE;
        at += piece;
    }
    if (cupsFinishDocument(http_, queue.c_str()) != IPP_STATUS_OK || !sent) {
        noteFailure();
        if (fault_ == QueueFault::None) fault_ = QueueFault::JobRefused;
        return 0;
    }
    // The job is with the scheduler; one that it ended at once did not print.
    cups_job_t* jobs = nullptr;
    const int jobCount = cupsGetJobs2(http_, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (jobCount < 0 || (jobCount == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)) {
        noteFailure();
        return 0;
    }
    for (int i = 0; i < jobCount; ++i) {
        if (jobs[i].id == job && (jobs[i].state == IPP_JSTATE_CANCELED || jobs[i].state == IPP_JSTATE_ABORTED))
            fault_ = QueueFault::JobEnded;
    }
    cupsFreeJobs(jobCount, jobs);
    return fault_ == QueueFault::None ? job : 0;
}

}  // namespace kelvaro
