// The opened data file's watch through inotify.
#include "app/data_file_watcher.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "document/data_file_open.h"

namespace kelvaro {
namespace {

constexpr std::uint32_t kFolderEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;
// What of the file itself is a change of its content; the name's fate is the folder's watch.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
// A removed or renamed name leaves nothing to read: the data shown stays until the name is back.
constexpr std::uint32_t kNameGone = IN_DELETE | IN_MOVED_FROM;

}  // namespace

DataFileWatcher::DataFileWatcher(QObject* parent) : QObject(parent) {
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &DataFileWatcher::changed);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DataFileWatcher::takeEvents);
}

DataFileWatcher::~DataFileWatcher() {
    if (inotify_ >= 0) ::close(inotify_);
}

void DataFileWatcher::follow(const std::string& absolutePath) {
    if (absolutePath == path_) return;
    forgetWatches();
    settle_->stop();
    path_ = absolutePath;
    if (path_.empty() || inotify_ < 0) return;
    const DataPath parts = splitDataPath(path_);
    name_ = parts.fileName;
    const std::string folder = parts.folder.empty() ? std::string(".") : parts.folder;
    folderWatch_ = ::inotify_add_watch(inotify_, folder.c_str(), kFolderEvents);
    watchFile();
}

void DataFileWatcher::retryLater() { settle_->start(); }

void DataFileWatcher::forgetWatches() {
    for (int* watch : {&folderWatch_, &fileWatch_}) {
        if (*watch >= 0) ::inotify_rm_watch(inotify_, *watch);
        *watch = -1;
    }
}

// The file under the name now: after a rename over it or its return, another inode.
void DataFileWatcher::watchFile() {
    const int watch = ::inotify_add_watch(inotify_, path_.c_str(), kFileEvents);
    if (fileWatch_ >= 0 && watch != fileWatch_) ::inotify_rm_watch(inotify_, fileWatch_);
    fileWatch_ = watch;
}

void DataFileWatcher::takeEvents() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool change = false;
    bool nameMoved = false;
    ssize_t n;
    while ((n = ::read(inotify_, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (path_.empty()) continue;
            if (event.wd == fileWatch_ && (event.mask & IN_IGNORED)) fileWatch_ = -1;
            if (event.wd == fileWatch_ && (event.mask & kFileEvents)) change = true;
            if (event.wd != folderWatch_ || event.len == 0 || name_ != name) continue;
            nameMoved = true;
            if (!(event.mask & kNameGone)) change = true;
        }
    }
    if (path_.empty()) return;
    if (nameMoved || fileWatch_ < 0) watchFile();
    if (change) noteChange();
}

void DataFileWatcher::noteChange() {
    // Not restarted by later changes: a writer that never pauses is still read every kSettleMs.
    if (!settle_->isActive()) settle_->start();
}

}  // namespace kelvaro
