#pragma once

#include <functional>
#include <QObject>

class QSocketNotifier;

namespace orv {

// The ways the desktop asks the program to end besides its own Exit: SIGTERM (logout, shutdown,
// systemctl stop), SIGHUP (its terminal went), SIGINT (Ctrl+C) and the session manager's end of
// session. Each calls end() from the event loop: the signal handler itself only writes a byte
// into a socket that the loop watches. end() returns whether the program ends; when it stays,
// the session manager is told so. A signal
// ignored when the program started (nohup) stays ignored. One at a time: the signals' former
// handling comes back when it goes.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(std::function<bool()> end);
    ~EndRequests() override;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    // Whether a signal came that the event loop has not handled yet; it is handled by this call.
    bool takePending();

private:
    bool request();

    std::function<bool()> m_end;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ending = false;
};

} // namespace orv
