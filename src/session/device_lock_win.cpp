#include <windows.h>

#include "session/device_lock.h"

namespace {

// The port a path names, in the one spelling the claim uses: "\\.\com5", "COM5:" and "com5" are
// all "COM5". Empty when the path names nothing.
QString Port_Key(const QString& path) {
    QString name = path.trimmed();
    for (const QLatin1String prefix :
         {QLatin1String("\\\\.\\"), QLatin1String("\\\\?\\"), QLatin1String("//./")}) {
        if (name.startsWith(prefix)) {
            name = name.mid(prefix.size());
            break;
        }
    }
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // A backslash would open a namespace of its own in the object's name.
    return name.toUpper().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

// The claim is the object's existence, not its ownership: a mutex is owned by a thread and taken
// again by the same thread, while the existence of a name fails a second claim anywhere, the same
// process included, and whichever thread releases it. Creating the object and finding it there are
// one step, so two programs starting at once cannot both win. The system destroys the object when
// the last handle to it closes, which it does for a process that ends, however it ends.
Port_Open_Failure Device_Lock::Acquire(const QString& path) {
    Release();
    const QString key = Port_Key(path);
    if (key.isEmpty())
        return Port_Open_Failure::Not_Found;
    // Global: a service in session 0 and the operator's programs in their session exclude each
    // other too.
    const std::wstring name = (QStringLiteral("Global\\Morvane-") + key).toStdWString();
    HANDLE claim = ::CreateMutexW(nullptr, FALSE, name.c_str());  // not inherited
    const DWORD error = ::GetLastError();
    if (claim == nullptr) {
        // ACCESS_DENIED: another user's program holds it and its object admits nobody else;
        // INVALID_HANDLE: the name is taken by an object of another kind.
        return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ? Port_Open_Failure::Busy
                                                                             : Port_Open_Failure::Other;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(claim);
        return Port_Open_Failure::Busy;
    }
    handle_ = reinterpret_cast<qintptr>(claim);
    device_ = QStringLiteral("\\\\.\\") + key;
    return Port_Open_Failure::None;
}

void Device_Lock::Release() {
    if (handle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    device_.clear();
}
