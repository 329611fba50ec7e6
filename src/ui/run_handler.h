#pragma once

#include <utility>

#include "files/platform_error.h"
#include "ui/notify.h"

// Runs a handler at the event boundary: a Platform_Error it raises is shown, not propagated.
template <class F>
void Run_Handler(Notices& notices, F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const Platform_Error& e) {
        notices.Show_Application_Error(e.text());
    }
}

// Wraps a handler for connecting to a signal.
template <class F>
auto Handler(Notices& notices, F handler) {
    return [&notices, handler](auto&&...) { Run_Handler(notices, handler); };
}
