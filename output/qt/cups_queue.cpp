// The scheduler connection.
#include "output/qt/cups_queue.h"

#include <cups/cups.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kelvaro {
namespace {

// The connection's timeout asks this often whether to go on waiting.
constexpr double kTimeoutStepSeconds = 0.2;

// Adapter for httpSetTimeout. libcups hands back the connection given as user data; returning 0
// makes the pending read or write give up, and 1 keeps it waiting.
int keepWaitingCallback(http_t*, void* connection) {
    return static_cast<const CupsConnection*>(connection)->keepWaiting() ? 1 : 0;
}

// An IPP response, freed with its owner.
struct Response {
    ipp_t* ipp = nullptr;
    // Takes ownership of the response. Copying is deleted, so ippDelete runs exactly once, also on
    // every early return.
    explicit Response(ipp_t* response) : ipp(response) {}
    ~Response() {
        if (ipp) ippDelete(ipp);
    }
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;
};

// Reads the first string value of the named attribute, whatever its tag. A missing attribute or
// value gives "".
std::string textOf(ipp_t* ipp, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? value : "";
}

// Only an attribute with the integer tag counts; an absent one gives `fallback`.
int integerOf(ipp_t* collection, const char* name, int fallback) {
    ipp_attribute_t* attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute ? ippGetInteger(attribute, 0) : fallback;
}

// Whether the media-size collection's dimension takes `hundredths` (a size within half a
// millimetre, or a custom range that holds it).
bool dimensionFits(ipp_t* mediaSize, const char* name, int hundredths) {
    ipp_attribute_t* attribute = ippFindAttribute(mediaSize, name, IPP_TAG_ZERO);
    if (!attribute) return false;
    if (ippGetValueTag(attribute) == IPP_TAG_RANGE) {
        int upper = 0;
        const int lower = ippGetRange(attribute, 0, &upper);
        return lower <= hundredths && hundredths <= upper;
    }
    // A fixed size fits within 50 hundredths of a millimetre. For a wanted 21000, a listed 20960
    // fits and 20940 does not.
    return std::abs(ippGetInteger(attribute, 0) - hundredths) <= 50;
}

// IPP gives margins in hundredths of a millimetre, and a missing one counts as 0: for example, 423
// becomes 4.23 mm.
PrintableMarginsMm marginsOf(ipp_t* mediaCol) {
    return {integerOf(mediaCol, "media-left-margin", 0) / 100.0, integerOf(mediaCol, "media-top-margin", 0) / 100.0,
            integerOf(mediaCol, "media-right-margin", 0) / 100.0,
            integerOf(mediaCol, "media-bottom-margin", 0) / 100.0};
}

}  // namespace

// The deadline is set at construction, so the limit covers every request made on this connection
// together, not each one on its own.
CupsConnection::CupsConnection(std::chrono::milliseconds limit, const std::atomic<bool>* cancel)
    : deadline_(std::chrono::steady_clock::now() + limit), cancel_(cancel) {}

CupsConnection::~CupsConnection() {
    if (queueAttributes_) ippDelete(queueAttributes_);
    if (http_) httpClose(http_);
}

// Cancellation is checked before time. A null `cancel` leaves only the deadline.
bool CupsConnection::keepWaiting() const {
    if (cancel_ && cancel_->load()) return false;
    return std::chrono::steady_clock::now() < deadline_;
}

// Clears the fault and detail so each public call reports only its own outcome. Only the first
// call tries to connect. Later calls reuse that result, and if it failed they report NoScheduler
// again.
bool CupsConnection::connect() {
    fault_ = QueueFault::None;
    detail_.clear();
    if (tried_) {
        if (!http_) fault_ = QueueFault::NoScheduler;
        return http_ != nullptr;
    }
    tried_ = true;
    // The connect wait is whatever is left of the deadline, at least 1 ms. With a 10 s limit and 3
    // s already spent, it gets 7000 ms.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    int cancelled = 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1)), &cancelled);
    if (!http_) {
        // A failure while there is still time means nothing answered. A cancelled or timed-out
        // connect counts as NoAnswer.
        fault_ = keepWaiting() ? QueueFault::NoScheduler : QueueFault::NoAnswer;
        detail_ = cupsServer();
        return false;
    }
    // From here on, every wait on http_ asks keepWaiting every 0.2 s.
    httpSetTimeout(http_, kTimeoutStepSeconds, keepWaitingCallback, this);
    return true;
}

// Cancellation and an expired deadline are checked before cupsLastError. This way, a request cut
// short by the timeout callback is not read as a refusal from the scheduler.
void CupsConnection::noteFailure() {
    detail_.clear();
    if (cancel_ && cancel_->load()) {
        fault_ = QueueFault::Cancelled;
        return;
    }
    if (!keepWaiting()) {
        fault_ = QueueFault::NoAnswer;
        return;
    }
    detail_ = cupsLastErrorString() ? cupsLastErrorString() : "";
    // Statuses not listed below count as the job being refused. noteFailure always leaves a fault
    // other than None.
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND: fault_ = QueueFault::NoSuchQueue; return;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: fault_ = QueueFault::Rejecting; return;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: fault_ = QueueFault::NoScheduler; return;
    default: fault_ = QueueFault::JobRefused; return;
    }
}

// The scheduler's answer to `request`, or none with the fault noted. Only requests on this
// connection: libcups' destination functions open connections of their own that wait without
// the time limit.
ipp_t* CupsConnection::ask(ipp_t* request) {
    // cupsDoRequest consumes `request`. Any status above IPP_STATUS_OK_EVENTS_COMPLETE is treated
    // as an error, and the partial response is freed.
    ipp_t* response = cupsDoRequest(http_, request, "/");
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (response) ippDelete(response);
        noteFailure();
        return nullptr;
    }
    return response;
}

std::vector<std::string> CupsConnection::queueNames() {
    std::vector<std::string> names;
    if (!connect()) return names;
    // Asks only for printer-name; each printer-name attribute in the answer adds one name, in the
    // scheduler's order.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const Response response(ask(request));
    if (!response.ipp) {
        // No queue at all is an answer, not a fault.
        if (fault_ == QueueFault::NoSuchQueue) fault_ = QueueFault::None;
        return names;
    }
    for (ipp_attribute_t* a = ippFirstAttribute(response.ipp); a; a = ippNextAttribute(response.ipp)) {
        const char* name = ippGetName(a);
        if (name && std::strcmp(name, "printer-name") == 0) names.emplace_back(ippGetString(a, 0, nullptr));
    }
    return names;
}

std::string CupsConnection::defaultQueue() {
    if (!connect()) return {};
    // The user's choice (LPDEST, PRINTER, lpoptions), else the scheduler's, asked on this connection.
    const char* name = cupsGetDefault2(http_);
    // Having no default is not a fault. A not-found status, or no error at all, leaves the fault
    // as None and returns "".
    if (!name) {
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            noteFailure();
        return {};
    }
    return name;
}

bool CupsConnection::readQueue(const std::string& queue) {
    // Reading the same queue again reuses the stored attributes without a request. A different
    // queue frees the old attributes first.
    if (queue == queueRead_ && queueAttributes_) return true;
    if (queueAttributes_) ippDelete(queueAttributes_);
    queueAttributes_ = nullptr;
    queueRead_.clear();
    static const char* const kWanted[] = {"printer-state",         "printer-is-accepting-jobs", "printer-state-message",
                                          "printer-state-reasons", "media-col-database",        "media-col-default"};
    // The queue is tried as a printer and then as a class, for example /printers/office and then
    // /classes/office. Only NoSuchQueue moves on to the class; any other fault stops the loop.
    for (const char* folder : {"printers", "classes"}) {
        char uri[1024];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/%s/%s", folder,
                         queue.c_str());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(sizeof kWanted / sizeof kWanted[0]), nullptr, kWanted);
        queueAttributes_ = ask(request);
        if (queueAttributes_) {
            // The URI and resource where the queue answered are kept, because createJob,
            // sendDocument and jobEnded address the queue through them.
            queueUri_ = uri;
            queueResource_ = std::string("/") + folder + "/" + queue;
        }
        if (queueAttributes_ || fault_ != QueueFault::NoSuchQueue) break;
    }
    // On failure queueRead_ stays empty, so the next call asks again.
    if (!queueAttributes_) return false;
    queueRead_ = queue;
    return true;
}

QueueFault CupsConnection::checkQueue(const std::string& queue) {
    if (!connect() || !readQueue(queue)) {
        // A queue whose attributes were refused outright is reported as unknown.
        if (fault_ == QueueFault::JobRefused) fault_ = QueueFault::NoSuchQueue;
        return fault_;
    }
    // The state message becomes the detail even when the queue is fine. A queue that is not
    // accepting jobs is reported as Rejecting before the stopped state is looked at.
    detail_ = textOf(queueAttributes_, "printer-state-message");
    ipp_attribute_t* accepting = ippFindAttribute(queueAttributes_, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* state = ippFindAttribute(queueAttributes_, "printer-state", IPP_TAG_ENUM);
    if (accepting && !ippGetBoolean(accepting, 0)) fault_ = QueueFault::Rejecting;
    else if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) fault_ = QueueFault::Paused;
    return fault_;
}

std::optional<PrintableMarginsMm> CupsConnection::printableMargins(const std::string& queue, double widthMm,
                                                                   double heightMm) {
    if (!connect() || !readQueue(queue)) return std::nullopt;
    // Measures are rounded to hundredths of a millimetre: 210 mm becomes 21000 and 297 mm becomes
    // 29700.
    const int width = static_cast<int>(std::lround(widthMm * 100)),
              height = static_cast<int>(std::lround(heightMm * 100));
    // The queue's own size of those measures (its bordered variant before a borderless one), else
    // a custom size whose range holds them.
    std::optional<PrintableMarginsMm> own, custom;
    ipp_attribute_t* database = ippFindAttribute(queueAttributes_, "media-col-database", IPP_TAG_BEGIN_COLLECTION);
    for (int i = 0; database && i < ippGetCount(database); ++i) {
        ipp_t* mediaCol = ippGetCollection(database, i);
        ipp_attribute_t* sizeAttribute = ippFindAttribute(mediaCol, "media-size", IPP_TAG_BEGIN_COLLECTION);
        ipp_t* mediaSize = sizeAttribute ? ippGetCollection(sizeAttribute, 0) : nullptr;
        if (!mediaSize || !dimensionFits(mediaSize, "x-dimension", width) ||
            !dimensionFits(mediaSize, "y-dimension", height))
            continue;
        const PrintableMarginsMm margins = marginsOf(mediaCol);
        // An x-dimension given as a range marks a custom size, kept apart from the fixed sizes.
        const bool range = ippGetValueTag(ippFindAttribute(mediaSize, "x-dimension", IPP_TAG_ZERO)) == IPP_TAG_RANGE;
        std::optional<PrintableMarginsMm>& slot = range ? custom : own;
        // Within each kind, the entry with the largest left plus top margin wins. So a bordered
        // 3+3 beats its borderless 0+0 twin, whichever comes first.
        if (!slot || margins.left + margins.top > slot->left + slot->top) slot = margins;
    }
    if (own) return own;
    if (custom) return custom;
    ipp_attribute_t* fallback = ippFindAttribute(queueAttributes_, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    // With neither a default nor a match, the result is all-zero margins, which is a value and not
    // None.
    return fallback ? marginsOf(ippGetCollection(fallback, 0)) : PrintableMarginsMm{};
}

// Every request here goes through this connection: libcups' job functions look the queue up on
// connections of their own, which wait without the time limit.
int CupsConnection::submitPdf(const std::string& queue, const std::string& title, const std::string& pdf,
                              const std::vector<std::pair<std::string, std::string>>& options) {
    // readQueue must come first, because it sets the URI and resource that the job requests use.
    // The result is 0 if any step fails or the job ended at once.
    if (!connect() || !readQueue(queue)) return 0;
    const int job = createJob(title, options);
    if (job <= 0 || !sendDocument(job, title, pdf) || jobEnded(job)) return 0;
    return job;
}

int CupsConnection::createJob(const std::string& title,
                              const std::vector<std::pair<std::string, std::string>>& options) {
    ipp_t* create = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri_.c_str());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cups_option_t* list = nullptr;
    int count = 0;
    // Options are gathered into a libcups option list. cupsEncodeOptions2 adds to each group only
    // the options that belong in it, so encoding both groups places every option once.
    for (const auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    cupsEncodeOptions2(create, count, list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(create, count, list, IPP_TAG_JOB);
    cupsFreeOptions(count, list);
    const Response created(ask(create));
    ipp_attribute_t* id = created.ipp ? ippFindAttribute(created.ipp, "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id) {
        // A response without a job-id leaves no fault from ask, so it is named here.
        if (fault_ == QueueFault::None) fault_ = QueueFault::JobRefused;
        return 0;
    }
    return ippGetInteger(id, 0);
}

bool CupsConnection::sendDocument(int job, const std::string& title, const std::string& pdf) {
    ipp_t* send = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri_.c_str());
    ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
    // The header goes out with a chunked length, then the PDF follows in pieces of at most 65536
    // bytes. For example, 150000 bytes go as 65536, 65536 and 18928. The first piece not answered
    // with Continue stops the sending.
    bool sent = cupsSendRequest(http_, send, queueResource_.c_str(), CUPS_LENGTH_VARIABLE) == HTTP_STATUS_CONTINUE;
    ippDelete(send);
    for (std::size_t at = 0; sent && at < pdf.size();) {
        const std::size_t piece = std::min<std::size_t>(pdf.size() - at, 65536);
        sent = cupsWriteRequestData(http_, pdf.data() + at, piece) == HTTP_STATUS_CONTINUE;
        at += piece;
    }
    // The response is read only when every piece went out.
    const Response response(sent ? cupsGetResponse(http_, queueResource_.c_str()) : nullptr);
    if (response.ipp && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return true;
    noteFailure();
    if (fault_ == QueueFault::None) fault_ = QueueFault::JobRefused;
    return false;
}

// The job is with the scheduler; one that it ended at once did not print.
bool CupsConnection::jobEnded(int job) {
    // Asks only for job-state. The job counts as ended only when it is cancelled or aborted; a
    // missing state counts as not ended.
    ipp_t* stateRequest = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(stateRequest, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri_.c_str());
    ippAddInteger(stateRequest, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(stateRequest, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    const Response state(ask(stateRequest));
    if (!state.ipp) return true;  // the fault is noted: no word on the job is no success
    ipp_attribute_t* value = ippFindAttribute(state.ipp, "job-state", IPP_TAG_ENUM);
    if (!value || (ippGetInteger(value, 0) != IPP_JSTATE_CANCELED && ippGetInteger(value, 0) != IPP_JSTATE_ABORTED))
        return false;
    fault_ = QueueFault::JobEnded;
    // The job's state message explains why it ended.
    detail_ = textOf(state.ipp, "job-state-message");
    return true;
}

}  // namespace kelvaro
