// A small layer over libcups for printing that tells the truth: one connection to the scheduler
// with a deadline, the queues it knows, the state of one queue, the printable margins it gives a
// paper size, and the submission of a PDF whose outcome is read back.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace kelvaro {

// How long the scheduler may take to answer, over all the requests of one connection.
inline constexpr std::chrono::seconds kSchedulerTimeLimit{10};

enum class QueueFault {
    None,
    NoPrinter,    // the scheduler knows no queue, or none is the default
    NoScheduler,  // nothing listens where the scheduler should be
    NoAnswer,     // the scheduler took longer than the time limit
    Cancelled,    // the user stopped waiting
    NoSuchQueue,  // the scheduler knows no such queue
    Rejecting,    // the queue does not accept jobs
    Paused,       // the queue accepts jobs but holds them
    JobRefused,   // the scheduler did not take the job
    JobEnded,     // the job was cancelled or aborted at once
};

// The printable area's margins the queue gives one paper size, in millimetres, as the paper
// lies upright.
struct PrintableMarginsMm {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// One connection to the scheduler named by the client's settings (CUPS_SERVER, client.conf).
// Every request gives up once the time limit has passed since the connection was made or when
// `cancel` becomes true. Used by one thread at a time.
class CupsConnection {
public:
    explicit CupsConnection(std::chrono::milliseconds limit = kSchedulerTimeLimit,
                            const std::atomic<bool>* cancel = nullptr);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The fault that ended the last request (None when it succeeded), and the scheduler's words.
    QueueFault fault() const { return fault_; }
    const std::string& detail() const { return detail_; }

    // The queues' names and the default one ("" when there is none); nothing after a fault.
    std::vector<std::string> queueNames();
    std::string defaultQueue();

    // None when the queue exists, accepts jobs and is not paused; otherwise why not.
    QueueFault checkQueue(const std::string& queue);

    // The margins the queue gives the paper (upright, mm): its own size of those measures, a
    // custom size within its range, or else its default paper's margins. None after a fault.
    std::optional<PrintableMarginsMm> printableMargins(const std::string& queue, double widthMm, double heightMm);

    // Creates a job on the queue with the options and sends it the PDF; the job's id, or 0 with
    // the fault. A job that the scheduler cancelled or aborted at once counts as a fault.
    int submitPdf(const std::string& queue, const std::string& title, const std::string& pdf,
                  const std::vector<std::pair<std::string, std::string>>& options);

    // Called by the connection's timeout: whether to go on waiting.
    bool keepWaiting() const;

private:
    bool connect();
    void noteFailure();
    ipp_t* ask(ipp_t* request);
    bool readQueue(const std::string& queue);
    int createJob(const std::string& title, const std::vector<std::pair<std::string, std::string>>& options);
    bool sendDocument(int job, const std::string& title, const std::string& pdf);
    bool jobEnded(int job);

    http_t* http_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    const std::atomic<bool>* cancel_;
    bool tried_ = false;
    ipp_t* queueAttributes_ = nullptr;  // the last queue's state and media, as read
    std::string queueRead_;
    std::string queueUri_, queueResource_;  // where the last queue read answered
    QueueFault fault_ = QueueFault::None;
    std::string detail_;
};

}  // namespace kelvaro
