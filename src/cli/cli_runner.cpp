/*
 * Runs one command from start to exit status. Start checks the folder, loads the settings and the
 * data file as the command's table entry asks, takes the port first when the entry says so, then
 * invokes the entry's run member on this runner. The board commands give Cli_Session a callback
 * that calls Finish, which prints the report and emits finished with the status. Fail_Input and
 * Run_Ports end through End the same way. watch instead builds a Cli_Watch and a file watcher, and
 * ends only through Stop.
 */
#include "cli/cli_runner.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>

#include "cli/console_text.h"
#include "session/port_listing.h"
#include "session/port_names.h"

namespace {

// A stdout line gets only a line end; a stderr line also gets the program's name in front.
void Out(const QString& text) {
    Write_Out(text + QLatin1Char('\n'));
}

void Err(const QString& text) {
    Write_Err(QStringLiteral("morvane-cli: ") + text + QLatin1Char('\n'));
}

// stderr goes first so that, where both streams go to one file, the failure stands before the
// rows.
void Print(const Cli_Output& output) {
    for (const QString& line : output.err)
        Err(line);
    for (const QString& line : output.out)
        Out(line);
}

}  // namespace

void Print_Bad_Input_Json(Cli_Command command, const QString& message) {
    Out(Bad_Input_Json(command, message));
}

Cli_Runner::Cli_Runner(Cli_Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), entry_(Cli_Command_Of(options_.command)) {
    // A port given by its name is written as the program writes it ("com12" is COM12 on Windows).
    if (const QString name = Port_Names::Port_Name_Of(options_.port); !name.isEmpty())
        options_.port = name;
    // Warnings the session reports go straight to stderr.
    session_ = std::make_unique<Cli_Session>(options_.dir, [](const QString& warning) { Err(warning); });
}

Cli_Runner::~Cli_Runner() = default;

void Cli_Runner::Start() {
    // This is checked before any file is read, so a wrong --dir is told as a missing folder rather
    // than as an unreadable data file.
    if (!QFileInfo(options_.dir).isDir()) {
        Fail_Input(QStringLiteral("no such folder: %1").arg(options_.dir));
        return;
    }
    QString error;
    // An entry that needs no input skips the settings; settings_ then keeps its defaults and the
    // session keeps its own.
    if (entry_.input != Cli_Input::None) {
        const std::optional<Program_Settings> settings = Load_Program_Settings(options_.dir, &error);
        if (!settings) {
            Fail_Input(error);
            return;
        }
        settings_ = *settings;
        session_->Use_Settings(settings_);
    }
    // The data rows are fitted with settings_ as loaded above, so this step depends on the
    // settings step having run.
    if (entry_.input == Cli_Input::Settings_And_Data) {
        const std::optional<QByteArray> content =
            Read_Data_File(options_.dir + QLatin1String(kData_File_Name), &error);
        if (!content) {
            Fail_Input(error);
            return;
        }
        data_ = Data_Rows::From(*content, settings_);
    }
    if (!entry_.port_first) {
        std::invoke(entry_.run, this);
        return;
    }
    // Take_Port calls back through a zero-time single shot, so the command runs from the event
    // loop. A failed take ends as No_Port without running the command.
    session_->Take_Port(options_.port, [this](bool open) {
        if (!open) {
            Finish({Outcome::No_Port, std::nullopt});
            return;
        }
        std::invoke(entry_.run, this);
    });
}

void Cli_Runner::Finish(const Cli_Session::Result& result) {
    Cli_Report report;
    report.command = options_.command;
    report.outcome = result.outcome;
    report.reading = result.reading;
    // For read, data_ was never filled and expected stays default; Report_Output uses it only for
    // send and verify.
    report.expected = data_.wire;
    if (result.outcome == Outcome::No_Port)
        report.port_failure = session_->Port_Failure();
    else
        report.port = session_->Port_Name();
    // Without a port the command's own error comes first, and the failed send or verification is
    // logged; with one the session logged it.
    Print(Report_Output(report, options_.json));
    // The failure is logged only when a reason was recorded and the entry names an operation to
    // log in this case.
    if (result.outcome == Outcome::No_Port && !session_->Port_Failure().isEmpty() &&
        entry_.logged_without_port)
        session_->Log_No_Port(*entry_.logged_without_port);
    End(Exit_Status_For(result.outcome));
}

void Cli_Runner::Fail_Input(const QString& message) {
    Err(message);
    // In JSON mode the reason is told twice: as a line on stderr and in the object on stdout.
    if (options_.json)
        Print_Bad_Input_Json(options_.command, message);
    End(Exit_Bad_Usage);
}

void Cli_Runner::End(int status) {
    emit finished(status);
}

// ---- the commands

void Cli_Runner::Run_Send() {
    session_->Send(data_.rows, [this](const Cli_Session::Result& r) { Finish(r); });
}

void Cli_Runner::Run_Read() {
    session_->Read([this](const Cli_Session::Result& r) { Finish(r); });
}

void Cli_Runner::Run_Verify() {
    session_->Verify(data_.wire, [this](const Cli_Session::Result& r) { Finish(r); });
}

void Cli_Runner::Run_Ports() {
    for (const QString& line : Ports_Output(List_Ports(options_.dir), options_.json))
        Out(line);
    End(Exit_Done);
}

void Cli_Runner::Run_Watch() {
    // The watch gets its own steady clock, held by the runner for as long as the watch runs.
    watch_clock_ = std::make_unique<Steady_Clock>();
    Cli_Watch::Setup setup;
    setup.port = options_.port;
    setup.data_path = options_.dir + QLatin1String(kData_File_Name);
    setup.settings = settings_;
    setup.data = data_;
    setup.interval_ms = options_.interval_ms;
    watch_ = std::make_unique<Cli_Watch>(*session_, *watch_clock_, std::move(setup), [](const QString& line) {
        Out(QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') + line);
    });
    // Changes are seen at once where the system tells of them; a file replaced by renaming leaves the
    // watch on the old one, so the folder is watched too and the file is watched again.
    const QString path = options_.dir + QLatin1String(kData_File_Name);
    file_watcher_.addPath(path);
    file_watcher_.addPath(options_.dir);
    const auto touched = [this, path] {
        // After a rename the path drops out of files(). It is added again once a file of that name
        // exists, and Data_File_Touched is told of every change either way.
        if (!file_watcher_.files().contains(path) && QFileInfo::exists(path))
            file_watcher_.addPath(path);
        watch_->Data_File_Touched();
    };
    connect(&file_watcher_, &QFileSystemWatcher::fileChanged, this, touched);
    connect(&file_watcher_, &QFileSystemWatcher::directoryChanged, this, touched);
    watch_->Start();
}

void Cli_Runner::Stop() {
    if (watch_)
        watch_->Stop();
    // Disconnecting keeps a late file change from reaching the stopped watch. The status is 0
    // whatever the watch found.
    file_watcher_.disconnect(this);
    session_->Close();
    End(Exit_Done);
}
