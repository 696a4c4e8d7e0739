#include "app/EndRequests.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QSocketNotifier>

// Signals come through a socket where the system has them; elsewhere only the session's end.
#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#define ORV_END_SIGNALS 1
#endif

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace orv {

#ifdef ORV_END_SIGNALS
namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGHUP, SIGINT};

// The handler writes into the first end, the event loop reads the second.
int signalSocket[2] = {-1, -1};
std::array<struct sigaction, EndSignals.size()> previousActions{};
std::array<bool, EndSignals.size()> caught{};

extern "C" void noteEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full socket already holds a request: the byte is not needed.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
    errno = saved;
}

// Reads every byte waiting; whether there was any.
bool drainSignals() {
    bool any = false;
    char bytes[64];
    while (signalSocket[1] >= 0) {
        const ssize_t n = ::read(signalSocket[1], bytes, sizeof bytes);
        if (n > 0)
            any = true;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return any;
}

} // namespace
#endif

EndRequests::EndRequests(std::function<bool()> end) : m_end(std::move(end)) {
#ifdef ORV_END_SIGNALS
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) != 0) {
        qWarning("The program cannot watch for the signals that end it: %s", strerror(errno));
        signalSocket[0] = signalSocket[1] = -1;
    } else {
        m_notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            if (drainSignals())
                request();
        });
        struct sigaction action {};
        action.sa_handler = noteEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < EndSignals.size(); ++i) {
            caught[i] = false;
            if (::sigaction(EndSignals[i], nullptr, &previousActions[i]) != 0 ||
                previousActions[i].sa_handler == SIG_IGN)
                continue;
            caught[i] = ::sigaction(EndSignals[i], &action, nullptr) == 0;
        }
    }
#endif
#if QT_CONFIG(sessionmanager)
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (!request())
                manager.cancel();
        });
#endif
}

EndRequests::~EndRequests() {
#ifdef ORV_END_SIGNALS
    for (size_t i = 0; i < EndSignals.size(); ++i)
        if (caught[i])
            ::sigaction(EndSignals[i], &previousActions[i], nullptr);
    delete m_notifier;
    for (int& fd : signalSocket) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
#else
    delete m_notifier;
#endif
}

bool EndRequests::takePending() {
#ifdef ORV_END_SIGNALS
    return drainSignals();
#else
    return false;
#endif
}

bool EndRequests::request() {
    // A request while the last one is still being handled (a note waits for a locked book) is
    // left to that one.
    if (m_ending)
        return true;
    const auto done = qScopeGuard([this] { m_ending = false; });
    m_ending = true;
    return m_end();
}

} // namespace orv
