#pragma once

#include <QString>
#include <QStringList>

// The command line of morvane-cli: one command, then its options.
enum class Cli_Command { Send, Read, Verify, Watch, Ports };

struct Cli_Options {
    Cli_Command command = Cli_Command::Send;
    QString dir;   // the folder of the settings, data and log files and of ports/, with a trailing "/"
    QString port;  // the port to use ("COM5" or a device path); empty: search for the board
    bool json = false;
    int interval_ms = 60000;  // watch: the time between two checks of the board
};

struct Cli_Parse {
    enum class Kind { Run, Help, Bad_Usage };
    Kind kind = Kind::Bad_Usage;
    // For Bad_Usage: json tells whether --json was among the arguments, command is the one named
    // (send when none could be told).
    Cli_Options options;
    QString message;  // the help or version text, or why the command line is refused
};

// Parses the arguments (the program's name first). default_dir is the program's own folder, used
// when no --dir is given. Does not look at the file system.
Cli_Parse Parse_Cli_Arguments(const QStringList& arguments, const QString& default_dir);

// The process's exit status, as --help and the README list them.
enum Cli_Exit {
    Exit_Done = 0,
    Exit_Bad_Usage = 2,
    Exit_No_Board = 3,
    Exit_Data_Error = 4,
    Exit_Differs = 5,
};
