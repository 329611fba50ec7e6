// The serial line on Windows, on the plain communications calls: the device opened overlapped, a
// read always posted whose completion event the event loop watches (QWinEventNotifier), and
// writes that complete before they return. The event loop sleeps until bytes arrive: no polling.
//
// A read is posted with a read interval of 1 ms and no total time-out: it waits as long as the
// line is silent, and returns 1 ms after the last byte of a burst has come. Only this pair returns
// promptly under Wine as well (there "return at once with what has come" waits out the whole total
// time-out); on a real port the driver's timer tick rounds the 1 ms up.
#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWinEventNotifier>
#include <thread>
#include <utility>

#include "session/system_line.h"

namespace {

constexpr DWORD kQueue_Bytes = 2048;
constexpr int kMost_Reads_Per_Turn = 16;  // reads that complete at once, taken in one turn of the loop
constexpr int kEmpty_Read_Pause_Ms = 10;  // before asking again a driver that ended a read with nothing

Port_Open_Failure Failure_From_Error(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_NAME:
            return Port_Open_Failure::Not_Found;
        case ERROR_ACCESS_DENIED:  // the system refuses a second holder of a COM port so
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            return Port_Open_Failure::Busy;
        default:
            return Port_Open_Failure::Other;
    }
}

BYTE Parity_Code(Parity parity) {
    switch (parity) {
        case Parity::Odd:
            return ODDPARITY;
        case Parity::Even:
            return EVENPARITY;
        case Parity::Mark:
            return MARKPARITY;
        case Parity::Space:
            return SPACEPARITY;
        case Parity::None:
            break;
    }
    return NOPARITY;
}

// Opens the device and sets the line up. May block for seconds (a Bluetooth port): call it where
// that does no harm. The results of the settings are not acted on: a port that opened carries
// bytes even where a driver refuses one of them. Only a device that cannot report its line
// settings at all is refused.
HANDLE Open_Device(const QString& device_path, int baud, Parity parity, Port_Open_Failure& why) {
    const HANDLE h =
        ::CreateFileW(reinterpret_cast<LPCWSTR>(device_path.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        why = Failure_From_Error(::GetLastError());
        return h;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(h, &dcb)) {
        // Not a serial line (a device without line settings, as Wine gives for a port switched
        // off in its registry): it is passed over like a port that does not open.
        ::CloseHandle(h);
        why = Port_Open_Failure::Other;
        return INVALID_HANDLE_VALUE;
    }
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = Parity_Code(parity);
    dcb.StopBits = ONESTOPBIT;
    // Every option off: no parity check, no flow control either way, no replaced or stripped
    // characters, no abort on error; DTR and RTS are ours to drive. Windows takes binary mode only.
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    ::SetCommState(h, &dcb);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 10;
    timeouts.WriteTotalTimeoutConstant = 5000;
    ::SetCommTimeouts(h, &timeouts);
    ::SetupComm(h, kQueue_Bytes, kQueue_Bytes);
    why = Port_Open_Failure::None;
    return h;
}

class Win32_Serial_Line : public Serial_Line {
  public:
    Win32_Serial_Line(HANDLE handle, Device_Lock lock) : handle_(handle), lock_(std::move(lock)) {
        read_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        write_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        notifier_ = new QWinEventNotifier(read_.hEvent, this);
        notifier_->setEnabled(false);
        connect(notifier_, &QWinEventNotifier::activated, this, &Win32_Serial_Line::Read_Completed);
        Post_Read_Later_Tell();
    }

    ~Win32_Serial_Line() override {
        Close();
        ::CloseHandle(read_.hEvent);
        ::CloseHandle(write_.hEvent);
    }

    // The bytes of a line go out back to back in one write when its LF comes (every line the
    // program sends ends in CR LF), or at the next turn of the loop: the wire carries the same
    // bytes without a pause, and Wine's server is asked once per line rather than once per byte
    // (80 one-byte writes took 60-140 ms there on a busy machine).
    void Write_Byte(char byte) override {
        if (!Is_Open())
            return;
        if (unsent_.isEmpty())
            QMetaObject::invokeMethod(this, &Win32_Serial_Line::Send_Unsent, Qt::QueuedConnection);
        unsent_ += byte;
        if (byte == '\n')
            Send_Unsent();
    }

    bool Read_Byte(char& byte) override {
        if (taken_ >= received_.size())
            return false;
        byte = received_[taken_++];
        if (taken_ == received_.size()) {
            received_.clear();
            taken_ = 0;
        }
        return true;
    }

    void Purge_Output() override {
        unsent_.clear();
        if (Is_Open())
            ::PurgeComm(handle_, PURGE_TXCLEAR);
    }

    // What has come and not been taken goes, and so does what the driver holds. The posted read
    // keeps running: cancelling it and waiting for the cancel took about 10 ms a time under Wine on
    // a busy machine, before every request. What it may hold already came within the last read
    // interval, no earlier than a byte that comes just after the discard would.
    void Purge_Input() override {
        received_.clear();
        taken_ = 0;
        if (Is_Open())
            ::PurgeComm(handle_, PURGE_RXCLEAR);
    }

    void Set_Dtr(bool high) override {
        if (Is_Open())
            ::EscapeCommFunction(handle_, high ? SETDTR : CLRDTR);
    }

    void Set_Rts(bool high) override {
        if (Is_Open())
            ::EscapeCommFunction(handle_, high ? SETRTS : CLRRTS);
    }

    void Close() override {
        if (!Is_Open())
            return;
        Send_Unsent();
        if (!Is_Open())
            return;  // the device went away while the last bytes were written
        Cancel_Read();
        ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        lock_.Release();
    }

  private:
    bool Is_Open() const { return handle_ != INVALID_HANDLE_VALUE; }

    void Send_Unsent() {
        if (unsent_.isEmpty() || !Is_Open())
            return;
        const QByteArray bytes = std::exchange(unsent_, QByteArray());
        ::ResetEvent(write_.hEvent);
        if (!::WriteFile(handle_, bytes.constData(), static_cast<DWORD>(bytes.size()), nullptr, &write_) &&
            ::GetLastError() != ERROR_IO_PENDING) {
            Went_Away();
            return;
        }
        // The bytes take their wire time; a line held back by the far end waits out the write
        // time-out, which ends the write short, not as an error.
        DWORD moved = 0;
        if (!::GetOverlappedResult(handle_, &write_, &moved, TRUE))
            Went_Away();
    }

    // Posts the next read; reads that complete at once are taken here, a few at most, and the rest
    // in later turns of the loop, so a device that streams cannot hold the program here. Whether
    // bytes were taken.
    bool Post_Read() {
        bool took = false;
        for (int i = 0; i < kMost_Reads_Per_Turn; ++i) {
            if (!Is_Open() || read_posted_)
                return took;
            ::ResetEvent(read_.hEvent);
            if (!::ReadFile(handle_, buffer_, sizeof buffer_, nullptr, &read_)) {
                if (::GetLastError() == ERROR_IO_PENDING) {
                    read_posted_ = true;
                    notifier_->setEnabled(true);
                    return took;
                }
                Went_Away();
                return took;
            }
            DWORD moved = 0;
            if (!::GetOverlappedResult(handle_, &read_, &moved, FALSE)) {
                Went_Away();
                return took;
            }
            if (moved == 0) {
                QTimer::singleShot(kEmpty_Read_Pause_Ms, this, &Win32_Serial_Line::Post_Read_And_Tell);
                return took;
            }
            received_.append(buffer_, static_cast<qsizetype>(moved));
            took = true;
        }
        QMetaObject::invokeMethod(this, &Win32_Serial_Line::Post_Read_And_Tell, Qt::QueuedConnection);
        return took;
    }

    // From the event loop: readyRead may run the session at once.
    void Post_Read_And_Tell() {
        if (Post_Read())
            emit readyRead();
    }

    // From inside a call of the session (the open): what was taken is told in
    // the next turn of the loop, never from inside that call.
    void Post_Read_Later_Tell() {
        if (Post_Read())
            QMetaObject::invokeMethod(this, &Serial_Line::readyRead, Qt::QueuedConnection);
    }

    void Read_Completed() {
        if (!read_posted_ || !Is_Open())
            return;
        notifier_->setEnabled(false);
        read_posted_ = false;
        DWORD moved = 0;
        if (!::GetOverlappedResult(handle_, &read_, &moved, FALSE)) {
            // After the open, every failure but a time-out means the device has gone (a USB
            // converter pulled out reports one of several errors; a time-out completes the read
            // short instead).
            Went_Away();
            return;
        }
        received_.append(buffer_, static_cast<qsizetype>(moved));
        const bool took = Post_Read() || moved > 0;
        if (took)
            emit readyRead();
    }

    // Ends the posted read and waits for the system to let go of its buffer (on closing).
    void Cancel_Read() {
        if (!read_posted_)
            return;
        notifier_->setEnabled(false);
        read_posted_ = false;
        ::CancelIoEx(handle_, &read_);
        DWORD moved = 0;
        ::GetOverlappedResult(handle_, &read_, &moved, TRUE);
    }

    void Went_Away() {
        if (!Is_Open())
            return;
        Close();
        emit lost();
    }

    HANDLE handle_;
    Device_Lock lock_;
    OVERLAPPED read_{};
    OVERLAPPED write_{};
    QWinEventNotifier* notifier_ = nullptr;
    bool read_posted_ = false;
    char buffer_[kQueue_Bytes];
    QByteArray received_;
    QByteArray unsent_;  // written, not yet handed to the system
    qsizetype taken_ = 0;
};

// A device opened on a thread of its own, on its way to the thread that asked: closed on the way
// when nobody takes it.
struct Opened_Device {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Device_Lock lock;
    Port_Open_Failure failure = Port_Open_Failure::Other;

    Opened_Device() = default;
    Opened_Device(const Opened_Device&) = delete;
    Opened_Device& operator=(const Opened_Device&) = delete;
    ~Opened_Device() {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
    std::unique_ptr<Serial_Line> Take() {
        if (handle == INVALID_HANDLE_VALUE)
            return nullptr;
        return std::make_unique<Win32_Serial_Line>(std::exchange(handle, INVALID_HANDLE_VALUE),
                                                   std::move(lock));
    }
};

}  // namespace

std::unique_ptr<Serial_Line> Open_System_Line(const QString& device_path, int baud, Parity parity,
                                              Port_Open_Failure* failure) {
    Port_Open_Failure ignored;
    Port_Open_Failure& why = failure ? *failure : ignored;
    why = Port_Open_Failure::Not_Found;
    if (device_path.isEmpty())
        return nullptr;
    Device_Lock lock;
    why = lock.Acquire(device_path);
    if (why != Port_Open_Failure::None)
        return nullptr;
    const HANDLE h = Open_Device(device_path, baud, parity, why);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<Win32_Serial_Line>(h, std::move(lock));
}

void Open_System_Line_Deferred(const QString& device_path, int baud, Parity parity, QObject* context,
                               System_Line_Done done) {
    auto opened = std::make_shared<Opened_Device>();
    opened->failure = Port_Open_Failure::Not_Found;
    if (!device_path.isEmpty())
        opened->failure = opened->lock.Acquire(device_path);  // quick, and on the asking thread
    if (device_path.isEmpty() || opened->failure != Port_Open_Failure::None) {
        done(nullptr, opened->failure);
        return;
    }
    QPointer<QObject> target(context);
    std::thread([device_path, baud, parity, opened, target, done = std::move(done)]() mutable {
        opened->handle = Open_Device(device_path, baud, parity, opened->failure);
        // Carried to the main thread's loop, where the receiver lives; dropped, with the device
        // closed, when the receiver has gone by then (or the program is ending).
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [opened = std::move(opened), target, done = std::move(done)] {
                    if (target)
                        done(opened->Take(), opened->failure);
                },
                Qt::QueuedConnection);
    }).detach();
}
