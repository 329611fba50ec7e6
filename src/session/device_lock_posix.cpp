#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "session/device_lock.h"

namespace {

Port_Open_Failure Failure_From_Errno(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return Port_Open_Failure::Not_Found;
        case EBUSY:  // held exclusively (TIOCEXCL) by a program that does not lock
        case EWOULDBLOCK:
            return Port_Open_Failure::Busy;
        default:
            return Port_Open_Failure::Other;
    }
}

}  // namespace

Port_Open_Failure Device_Lock::Acquire(const QString& path) {
    Release();
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty())
        return Port_Open_Failure::Not_Found;
    // Non-blocking and without becoming the controlling terminal: the open must neither wait
    // for a modem's carrier nor tie the device to this process's session.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Failure_From_Errno(errno);
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    if (locked < 0) {
        const int error = errno;
        ::close(fd);
        return Failure_From_Errno(error);
    }
    handle_ = fd;
    device_ = device;
    return Port_Open_Failure::None;
}

void Device_Lock::Release() {
    if (handle_ >= 0)
        ::close(int(handle_));  // closing the descriptor drops the lock
    handle_ = -1;
    device_.clear();
}
