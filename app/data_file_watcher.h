// Follows the opened data file on disk: writes to it, its replacement by a rename, its removal
// and its return.
#pragma once

#include <QObject>
#include <string>

class QSocketNotifier;
class QTimer;

namespace kelvaro {

// One inotify descriptor watching the file's folder (for the name: created, renamed over,
// removed, written) and the file itself (for its content where the name is a link). Paths are
// bytes, so a name in any encoding is followed. A burst of changes gives one `changed`.
class DataFileWatcher : public QObject {
    Q_OBJECT
public:
    // A change is reported this long after the first of a burst: a writer's run of writes is read
    // once, and the redraw still follows well within a second.
    static constexpr int kSettleMs = 150;

    explicit DataFileWatcher(QObject* parent = nullptr);
    ~DataFileWatcher() override;

    // Follows the file at `absolutePath`; an empty path follows none.
    void follow(const std::string& absolutePath);
    const std::string& path() const { return path_; }
    // Reports the last change again after the settling time (it could not be taken yet).
    void retryLater();

signals:
    void changed();

private:
    void takeEvents();
    void watchFile();
    void forgetWatches();
    void noteChange();

    int inotify_ = -1;
    int folderWatch_ = -1;
    int fileWatch_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* settle_ = nullptr;
    std::string path_;
    std::string name_;
};

}  // namespace kelvaro
