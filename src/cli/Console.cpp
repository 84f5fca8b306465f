#include "cli/Console.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zo {
namespace {

// a shell reports a program ended by a signal as 128 plus the signal's number
constexpr int kSignalStatusBase = 128;
constexpr int kInterruptSignal = 2;    // SIGINT
constexpr int kTerminationSignal = 15; // SIGTERM

// the first request that came; 0 until one does
std::atomic_int g_signal{0};

void noteRequest(int signal)
{
    int none = 0;
    g_signal.compare_exchange_strong(none, signal);
}

#ifdef Q_OS_WIN
BOOL WINAPI onConsoleControl(DWORD event)
{
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    noteRequest(interrupt ? kInterruptSignal : kTerminationSignal);
    return TRUE;
}
#else
extern "C" void onSignal(int signal)
{
    noteRequest(signal == SIGINT ? kInterruptSignal : kTerminationSignal);
}
#endif

} // namespace

void installInterruptHandler()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // a write to a closed pipe or socket fails with EPIPE instead; libcurl, told not to touch
    // signals since several transfers run at once, leaves this to the program
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
#endif
}

bool interruptRequested()
{
    return g_signal != 0;
}

int interruptExitStatus()
{
    const int signal = g_signal;
    return signal ? kSignalStatusBase + signal : 0;
}

bool stderrIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace zo
