/*
 * Releases the claim when a lock is destroyed or overwritten; a moved-from lock holds nothing
 * (handle -1, empty device).
 */
#include "session/device_lock.h"

#include <utility>

Device_Lock::~Device_Lock() {
    Release();
}

Device_Lock::Device_Lock(Device_Lock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), device_(std::move(other.device_)) {}

Device_Lock& Device_Lock::operator=(Device_Lock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, -1);
        device_ = std::move(other.device_);
    }
    return *this;
}
