#include "session/comm_functions.h"

#include "session/port_names.h"
#include "session/qt_serial_line.h"

Port_Opener System_Port_Opener(const QString& program_dir, const QString& baud_text,
                               const QString& parity_text) {
    bool numeric = false;
    int baud = baud_text.toInt(&numeric);
    if (!numeric || baud <= 0)
        baud = 9600;  // the program always passes "9600"
    const Parity parity = Parity_From_Text(parity_text);
    return [program_dir, baud, parity](const QString& port_name) -> std::unique_ptr<Serial_Line> {
        return Qt_Serial_Line::Open(Port_Names::Device_Path(port_name, program_dir), baud, parity);
    };
}

Serial_Handle Open_Port(const Port_Opener& opener, const QString& port_name) {
    Serial_Handle handle;
    handle.line = opener ? opener(port_name) : nullptr;
    if (!handle.line) {
        handle.state = Serial_Handle::State::Invalid;
        return handle;
    }
    handle.state = Serial_Handle::State::Valid;
    handle.line->Set_Rts(true);
    handle.line->Set_Dtr(true);
    return handle;
}

void Close_Port(Serial_Handle& handle, std::unique_ptr<Serial_Line>* keep) {
    if (handle.line) {
        handle.line->Set_Dtr(false);
        handle.line->Set_Rts(false);
        handle.line->Purge_Input();
        handle.line->Close();
        if (keep)
            *keep = std::move(handle.line);
        handle.line.reset();
    }
    handle.state = Serial_Handle::State::Zero;
}

void Write_Command(Serial_Handle& handle, const QByteArray& command_line) {
    if (!handle.line)
        return;
    handle.line->Purge_Output();
    handle.line->Purge_Input();
    for (char c : command_line)
        handle.line->Write_Byte(c);
}

bool Read_Byte(Serial_Handle& handle, char& byte) {
    return handle.line && handle.line->Read_Byte(byte);
}
