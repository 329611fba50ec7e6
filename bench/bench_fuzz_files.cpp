// Prints the time per input of the files fuzz target's work on a folder of saved inputs (a fuzzing
// corpus): the whole LLVMFuzzerTestOneInput and each parser on its own, so that a slow target can be
// traced to its part. Usage: bench_fuzz_files FOLDER [ROUNDS]
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "files/data_file_format.h"
#include "files/ini_codec.h"
#include "model/schedule.h"

// Defined by the files fuzz target linked into this benchmark, which calls it directly in the way
// the fuzzer does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

volatile qsizetype g_sink = 0;  // keeps the results from being optimised away

// Runs part on every input, rounds times over, and prints the mean time of one call and its
// reciprocal as calls per second: 20 rounds over 50 inputs taking 2 ms in all give 2 us per input
// and 500000 inputs/s.
void Time_Part(const char* name, const std::vector<QByteArray>& inputs, int rounds,
               const std::function<void(const QByteArray&)>& part) {
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        for (const QByteArray& input : inputs)
            part(input);
    }
    // Counted in double so that a large product of rounds and inputs cannot overflow.
    const double runs = static_cast<double>(rounds) * static_cast<double>(inputs.size());
    const double micro = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / runs;
    std::printf("%-28s %9.2f us/input %12.0f inputs/s\n", name, micro, 1e6 / micro);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    // ROUNDS defaults to 20; std::atoi yields 0 for text that is not a number.
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    std::vector<QByteArray> inputs;
    qsizetype total = 0;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Only plain files, in the order QDir lists them; a file that cannot be opened is skipped
    // without a message.
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            inputs.push_back(file.readAll());
            total += inputs.back().size();
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[1]);
        return 2;
    }
    // Integer mean; the check above keeps the count at least one.
    std::printf("%zu inputs, %lld bytes on average, %d rounds\n", inputs.size(),
                static_cast<long long>(total / static_cast<qsizetype>(inputs.size())), rounds);

    // The whole target first, then each parser it calls on its own, so the parts' figures can be
    // set against the whole.
    Time_Part("LLVMFuzzerTestOneInput", inputs, rounds, [](const QByteArray& input) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                               static_cast<size_t>(input.size()));
    });
    Time_Part("ini parse", inputs, rounds, [](const QByteArray& input) {
        // Adding each result into g_sink gives every call an observable effect.
        g_sink = g_sink + Ini_Document::Parse(input).text("a", "b").has_value();
    });
    Time_Part("ini parse + serialize", inputs, rounds, [](const QByteArray& input) {
        g_sink = g_sink + Ini_Document::Parse(input).Serialize().size();
    });
    Time_Part("ini parse + 3 lookups", inputs, rounds, [](const QByteArray& input) {
        const Ini_Document ini = Ini_Document::Parse(input);
        g_sink = g_sink + ini.integer("Settings", "Attempts").value_or(0) +
                 ini.boolean("Tablo", "1st_Currency").value_or(false) +
                 ini.text("Controller", "Morning_Time").has_value();
    });
    Time_Part("ini parse + erase + set", inputs, rounds, [](const QByteArray& input) {
        Ini_Document ini = Ini_Document::Parse(input);
        ini.Erase_Section("Settings");
        ini.Set_Text("Controller", "Morning_Time", "07:30:00");
        g_sink = g_sink + ini.Serialize().size();
    });
    Time_Part("data file lines", inputs, rounds,
              [](const QByteArray& input) { g_sink = g_sink + Data_File_Lines(input)[9].size(); });
    Time_Part("schedule lookup", inputs, rounds, [](const QByteArray& input) {
        // The same fixed date and bounds as the files fuzz target passes, so both time the same
        // work.
        g_sink = g_sink + Shedule_Lookup_Text(input, QDate(2026, 5, 14), -127, 128).kind;
    });
    return 0;
}
