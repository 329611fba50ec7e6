#include <windows.h>

#include <QMetaObject>
#include <QPointer>
#include <atomic>

#include "cli/stop_requests.h"

namespace {

QPointer<QObject> stop_owner;
std::function<void()> stop_call;
std::atomic<bool> stop_posted{false};

// Called by the system on a thread of its own. The stop is posted to the event loop once. For Ctrl+C
// and Ctrl+Break the handler returns at once and the command ends by itself. For a closed console, a
// log-off or a shut-down the system ends the process as soon as the handler returns, so it does not
// return: the command releases the port and leaves from its own thread, with its own status, while
// this thread waits (the system allows some seconds for that).
BOOL WINAPI On_Console_Event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    if (!stop_posted.exchange(true) && stop_owner)
        QMetaObject::invokeMethod(
            stop_owner.data(), [] { stop_call(); }, Qt::QueuedConnection);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

bool Route_Stop_Requests(QObject* owner, std::function<void()> on_stop) {
    stop_owner = owner;
    stop_call = std::move(on_stop);
    return ::SetConsoleCtrlHandler(On_Console_Event, TRUE) != 0;
}
