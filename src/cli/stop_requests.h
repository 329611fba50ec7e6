#pragma once

#include <QObject>
#include <functional>

// The requests to end the command that come from outside it: on Linux SIGINT and SIGTERM, on Windows
// Ctrl+C, Ctrl+Break, closing the console window, logging off and shutting down. Each becomes one call
// of on_stop from owner's event loop, never from inside a signal handler or on another thread; the
// command then releases the port and ends with its own status. False when they cannot be routed.
bool Route_Stop_Requests(QObject* owner, std::function<void()> on_stop);
