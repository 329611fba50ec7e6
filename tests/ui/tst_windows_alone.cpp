// A window built with nothing but the program's settings and a session on in-memory ports: no main
// window, no other dialog. It shows the values, stores the operator's changes into them, and the
// files are written from the values alone.
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include "files/ini_codec.h"
#include "files/settings_codec.h"
#include "fixtures.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "ui/auto_controls.h"
#include "ui/program_context.h"
#include "ui/settings_dialog.h"
#include "ui/settings_file.h"
#include "ui_tform13.h"
#include "ui_tform2.h"

namespace {
const QByteArray kSchedule = "Date  Morning  Evening\r\n05.14 06:12:00 20:41:00\r\n";
}  // namespace

class Tst_Windows_Alone : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Memory_Ports> ports;
    std::unique_ptr<Program_Context> ctx;
    std::unique_ptr<Board_Session> session;
    QString saved_current;

    QString path(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        saved_current = QDir::currentPath();
        QDir::setCurrent(dir->path());  // the schedule file is looked for in the working folder
        ports = std::make_unique<Memory_Ports>();
        ctx = std::make_unique<Program_Context>();
        ctx->Program_Dir = dir->path() + QLatin1Char('/');
        ctx->today = [] { return QDate(2024, 5, 14); };
        session = std::make_unique<Board_Session>(ctx->settings, ports->Opener());
        ctx->session = session.get();
    }

    void cleanup() {
        ctx->session = nullptr;
        session.reset();
        ctx.reset();
        ports.reset();
        QDir::setCurrent(saved_current);
        dir.reset();
    }

    void automaticControlsDialogShowsAndStoresTheValues() {
        Controller_Values& c = ctx->settings.controller;
        c.morning_time = "07:30:00";
        c.evening_time = "21:00:00";
        c.off_time = "22:15:00";
        c.on_time = "06:45:00";
        c.morning_correction = -5;
        c.evening_correction = 12;
        c.morning_brightness = 4;
        c.shedule_brightness = 0;
        c.shedule_backlight = 0;
        TForm13 dialog(*ctx);
        Ui::TForm13* d = dialog.ui();
        dialog.Set_Picker_Formats();
        dialog.Show_Controller_Values();
        dialog.TntRadioGroup2Click();
        dialog.TntRadioGroup1Click();
        QCOMPARE(d->SpinEdit8->value(), -5);
        QCOMPARE(d->SpinEdit9->value(), 12);
        QCOMPARE(d->ComboBox2->currentText(), QString("100%"));
        QCOMPARE(d->TntRadioGroup2->itemIndex(), 0);
        QCOMPARE(d->DateTimePicker1->time(), QTime(7, 30));
        QCOMPARE(d->DateTimePicker4->time(), QTime(6, 45));
        QVERIFY(d->DateTimePicker1->isEnabled());

        // The operator's changes go into the values.
        d->SpinEdit6->setValue(-9);
        d->ComboBox4->setCurrentIndex(2);
        QCOMPARE(c.off_correction, -9);
        QCOMPARE(c.evening_brightness, 2);
        QFile schedule(path("Shedule.shd"));
        QVERIFY(schedule.open(QIODevice::WriteOnly));
        schedule.write(kSchedule);
        schedule.close();
        d->TntRadioGroup2->setItemIndex(1);  // by schedule: today's times with the corrections
        QCOMPARE(c.shedule_brightness, 1);
        QCOMPARE(d->DateTimePicker1->time(), QTime(6, 7));
        QCOMPARE(d->DateTimePicker2->time(), QTime(20, 53));
        QVERIFY(!d->DateTimePicker1->isEnabled());
        QVERIFY(ctx->notices.errors.isEmpty());

        // The section is written from the values alone.
        Save_Controller_Settings(*ctx);
        QFile file(path("Vevuvored_edizu.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Ini_Document ini = Ini_Document::Parse(file.readAll());
        Controller_Values read;
        Read_Controller_Section(ini, read);
        QCOMPARE(read.morning_time, QString("07:30:00"));
        QCOMPARE(read.off_correction, -9);
        QCOMPARE(read.evening_brightness, 2);
        QCOMPARE(ini.integer("Controller", "Shedule_Brightness"), 1);

        // The schedule button starts the editor that the context hands in.
        QStringList started;
        ctx->start_detached = [&](const QString&, const QStringList& arguments) {
            started << arguments;
            return true;
        };
        dialog.Button3Click();
        QCOMPARE(started, QStringList{ctx->Program_Dir + "Shedule.shd"});
    }

    void settingsDialogStoresAndSavesWithoutTheMainWindow() {
        ctx->settings.attempts = 2;
        ctx->settings.timeout_ms = 1500;
        ctx->settings.products = 6;
        ctx->settings.replys = true;
        TForm2 dialog(*ctx);
        Ui::TForm2* s = dialog.ui();
        dialog.Show_Settings();
        dialog.Show_Controller_Values();
        QCOMPARE(s->SpinEdit10->value(), 6);
        QVERIFY(s->CheckBox5->isChecked());
        QVERIFY(!QFile::exists(path("Vevuvored_edizu.ini")));  // showing values saves nothing

        dialog.show();  // the boxes take the settings in their units
        QCOMPARE(s->SpinEdit4->value(), 2);
        QCOMPARE(s->SpinEdit5->value(), 15);
        QVERIFY(QFile::exists(path("Tablo_data.tbl")));  // made by the showing

        s->SpinEdit4->setValue(4);
        QCOMPARE(ctx->settings.attempts, 4);
        QCOMPARE(session->Effective_Attempts(), 4);  // the session reads the same settings
        Program_Settings expected;
        expected.attempts = 4;
        expected.timeout_ms = 1500;
        expected.products = 6;
        expected.replys = true;
        Ini_Document ini = Ini_Document::Parse(QByteArray());
        Write_Settings_Sections(ini, expected);
        QFile file(path("Vevuvored_edizu.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ini.Serialize());

        // "Timer used" stores into the values, and nothing else needs to be there to take it.
        s->RadioGroup4->setItemIndex(1);
        QCOMPARE(ctx->settings.controller.timer_used, 1);
        dialog.hide();
    }
};

QTEST_MAIN(Tst_Windows_Alone)
#include "tst_windows_alone.moc"
