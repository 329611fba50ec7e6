// The serial line on Windows, on the plain communications calls: the device opened overlapped, a
// read always posted whose completion runs on the program's thread while its event loop waits (an
// alertable wait: ReadFileEx), and writes that complete before they return. The event loop sleeps
// until bytes arrive: no polling.
//
// No read time-outs are set: a read asks for what the driver holds, or else for one byte, and so
// returns as soon as a byte is there, on a real port and under Wine alike (Wine does not return
// early for the "return at once with what has come, or wait for the first byte" time-outs, and a
// read interval costs its interval after every answer).
#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <thread>
#include <utility>

#include "session/system_line.h"

namespace {

constexpr DWORD kQueue_Bytes = 2048;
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
    timeouts.ReadIntervalTimeout = 0;  // no read time-outs: a read ends when its bytes are there
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 10;
    timeouts.WriteTotalTimeoutConstant = 5000;
    ::SetCommTimeouts(h, &timeouts);
    ::SetupComm(h, kQueue_Bytes, kQueue_Bytes);
    why = Port_Open_Failure::None;
    return h;
}

// Whether an error that ends a read or a write after the open means the device has gone. A USB
// converter pulled out reports one of several errors; only a time-out means the line is still there
// (some drivers end a write held back by the far end so).
bool Means_Device_Gone(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
        case ERROR_SEM_TIMEOUT:
        case ERROR_TIMEOUT:
        case WAIT_TIMEOUT:
            return false;
        default:
            return true;
    }
}

class Win32_Serial_Line;

// The posted read: its OVERLAPPED, its buffer and who takes what it brings. It lives on when the line
// closes with a read posted, until the system has let go of it and its completion has run.
struct Posted_Read {
    OVERLAPPED overlapped{};  // first: the completion finds the read from it
    Win32_Serial_Line* owner = nullptr;
    char buffer[kQueue_Bytes];
};

void CALLBACK Read_Done(DWORD error, DWORD moved, LPOVERLAPPED overlapped);

class Win32_Serial_Line : public Serial_Line {
  public:
    Win32_Serial_Line(HANDLE handle, Device_Lock lock, int baud, Parity parity)
        : handle_(handle), lock_(std::move(lock)), baud_(baud), parity_(parity) {
        write_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        read_ = new Posted_Read;
        read_->owner = this;
        Post_Read();  // its completion comes from the event loop, never from inside this call
    }

    ~Win32_Serial_Line() override {
        Close();
        ::CloseHandle(write_.hEvent);
        if (read_ && !read_posted_)
            delete read_;  // a posted one is let go of by its completion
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

    // A line's bytes take their time on the wire after the write has handed them over: an answer's
    // time-out counts from when the last of them has gone out.
    qint64 Wire_Time_Us(qint64 count) const override { return Wire_Time_At_Rate_Us(count, baud_, parity_); }

    // The posted read has its bytes, but its completion has not run: the system is in a loop of its
    // own that does not run completions (a window dragged or resized), or the program's loop has
    // not waited since.
    bool Bytes_Held_Back() const override {
        return read_posted_ && HasOverlappedIoCompleted(&read_->overlapped) &&
               read_->overlapped.InternalHigh > 0;
    }

    void Purge_Output() override {
        unsent_.clear();
        if (Is_Open())
            ::PurgeComm(handle_, PURGE_TXCLEAR);
    }

    // What has come and not been taken goes, and so does what the driver holds. The posted read
    // keeps running: cancelling it and waiting for the cancel took about 10 ms a time under Wine on
    // a busy machine, before every request. What it may hold already came after the bytes it last
    // brought, no earlier than a byte that comes just after the discard would.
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
        Let_Go_Of_Read();
        ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        lock_.Release();
    }

    // From the read's completion, on this thread while its event loop waits.
    void Read_Completed(DWORD error, DWORD moved) {
        read_posted_ = false;
        if (!Is_Open())
            return;
        if (Means_Device_Gone(error)) {
            Went_Away();
            return;
        }
        received_.append(read_->buffer, static_cast<qsizetype>(moved));
        // The bytes are told before the next read is posted: an answer's last byte then reaches the
        // session, which sends its next request at once. What comes meanwhile waits in the driver.
        if (moved > 0) {
            QPointer<Win32_Serial_Line> alive(this);
            emit readyRead();
            if (!alive)
                return;
            Post_Read();
        } else {
            // A driver that ended a read with nothing is asked again a moment later, not at once.
            QTimer::singleShot(kEmpty_Read_Pause_Ms, this, &Win32_Serial_Line::Post_Read);
        }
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
            if (Means_Device_Gone(::GetLastError()))
                Went_Away();
            return;
        }
        // The bytes take their wire time; a line held back by the far end waits out the write
        // time-out, which ends the write short, not as an error.
        DWORD moved = 0;
        if (!::GetOverlappedResult(handle_, &write_, &moved, TRUE) && Means_Device_Gone(::GetLastError()))
            Went_Away();
    }

    // Posts the next read: for what the driver holds now, or else for the next byte that comes. It
    // completes as soon as that is there (no read time-outs are set), and its completion runs on
    // this thread while the event loop waits, without a hop through another thread.
    void Post_Read() {
        if (!Is_Open() || read_posted_)
            return;
        DWORD errors = 0;
        COMSTAT status{};
        DWORD wanted = 1;
        if (::ClearCommError(handle_, &errors, &status) && status.cbInQue > 0)
            wanted = std::min<DWORD>(status.cbInQue, sizeof read_->buffer);
        read_->overlapped = OVERLAPPED{};
        if (!::ReadFileEx(handle_, read_->buffer, wanted, &read_->overlapped, Read_Done)) {
            if (Means_Device_Gone(::GetLastError()))
                Went_Away();
            return;
        }
        read_posted_ = true;
    }

    // On closing: the posted read is cancelled and left to its completion, which frees it.
    void Let_Go_Of_Read() {
        if (!read_posted_)
            return;
        ::CancelIoEx(handle_, &read_->overlapped);
        read_->owner = nullptr;
        read_ = nullptr;
        read_posted_ = false;
    }

    void Went_Away() {
        if (!Is_Open())
            return;
        Close();
        emit lost();
    }

    HANDLE handle_;
    Device_Lock lock_;
    int baud_;
    Parity parity_;
    OVERLAPPED write_{};
    Posted_Read* read_ = nullptr;
    bool read_posted_ = false;
    QByteArray received_;
    QByteArray unsent_;  // written, not yet handed to the system
    qsizetype taken_ = 0;
};

void CALLBACK Read_Done(DWORD error, DWORD moved, LPOVERLAPPED overlapped) {
    auto* read = reinterpret_cast<Posted_Read*>(overlapped);
    if (!read->owner) {
        delete read;  // its line has closed
        return;
    }
    read->owner->Read_Completed(error, moved);
}

// A device opened on a thread of its own, on its way to the thread that asked: closed on the way
// when nobody takes it.
struct Opened_Device {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Device_Lock lock;
    Port_Open_Failure failure = Port_Open_Failure::Other;
    int baud = 0;
    Parity parity = Parity::None;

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
                                                   std::move(lock), baud, parity);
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
    return std::make_unique<Win32_Serial_Line>(h, std::move(lock), baud, parity);
}

void Open_System_Line_Deferred(const QString& device_path, int baud, Parity parity, QObject* context,
                               System_Line_Done done) {
    auto opened = std::make_shared<Opened_Device>();
    opened->failure = Port_Open_Failure::Not_Found;
    opened->baud = baud;
    opened->parity = parity;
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
