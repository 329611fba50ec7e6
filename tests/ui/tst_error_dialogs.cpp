// The three error dialogs and the About box.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "fixtures.h"
#include "session/board_session.h"
#include "session_fakes.h"
#include "ui/about.h"
#include "ui/main_operations.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui_taboutbox.h"
#include "ui_tform10.h"
#include "ui_tform8.h"
#include "ui_tform9.h"

class Tst_Error_Dialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;

    static QStringList Texts(QWidget* w) {
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts << l->text();
        return texts;
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        fx->start();
    }
    void cleanup() { fx.reset(); }

    void textsAndLook_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("connection") << 8
                                    << QStringList{"კავშირის შეცდომა", "ჩართეთ ტაბლო!!!",
                                                   "შეამოწმეთ კაბელი, USB გადამყვანი და პორტის ნომერი"};
        QTest::newRow("sending") << 9 << QStringList{"მონაცემები გადაიცა შეცდომით"};
        QTest::newRow("reading") << 10
                                 << QStringList{"ტაბლოში მონაცემები დარღვეულია",
                                                "გთხოვთ განმეორებით გადაგზავნოთ მონაცემები"};
    }
    void textsAndLook() {
        QFETCH(int, which);
        QFETCH(QStringList, texts);
        Error_Dialog* d = which == 8   ? static_cast<Error_Dialog*>(fx->ctx().Form8)
                          : which == 9 ? static_cast<Error_Dialog*>(fx->ctx().Form9)
                                       : static_cast<Error_Dialog*>(fx->ctx().Form10);
        QCOMPARE(d->windowTitle(), QString("Error"));
        QCOMPARE(d->size(), QSize(392, 116));
        QCOMPARE(Texts(d), texts);
        QCOMPARE(d->findChild<QPushButton*>("Button1")->text(), QString("Ok"));
        QVERIFY(d->findChild<QLabel*>("TntLabel1")->font().bold());
    }

    // Shown modally without a loop of its own: the call returns at once and the dialog stays until Ok;
    // asking again while it shows neither stacks a second one nor ends it.
    void shownModallyUntilOkAndNeverStacked() {
        TForm8* d = fx->ctx().Form8;
        int finished = 0;
        connect(d, &QDialog::finished, this, [&finished] { ++finished; });
        d->Show_Modal_Unless_Visible();
        QVERIFY(d->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), d);
        d->Show_Modal_Unless_Visible();
        QVERIFY(d->isVisible());
        QCOMPARE(finished, 0);
        QTest::mouseClick(d->ui()->Button1, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(finished, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A Read that fails leaves the reading error dialog or the transport box on the screen; an upload
    // that a changed data file asks for meanwhile waits until it has closed, and opens nothing over it.
    void reloadUploadWaitsForTheReadsDialog_data() {
        QTest::addColumn<bool>("board");
        QTest::newRow("reading error") << true;
        QTest::newRow("transport box") << false;
    }
    void reloadUploadWaitsForTheReadsDialog() {
        QFETCH(bool, board);
        Scripted_Board scripted;
        fx->ctx().settings.attempts = 1;
        fx->ctx().settings.timeout_ms = 300;
        if (board) {
            scripted.answers["READ"] = {"ERROR\r\n", Scripted_Board::kAsBoard};
            scripted.Attach(fx->ports, "COM3");
        }
        Board_Session* session = fx->program->session.get();
        fx->form1()->Btn_Read_Click();
        fx->wait_idle();
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        if (board) {
            QCOMPARE(fx->form1()->Status(0), QString("Data error"));
            QCOMPARE(dialog, fx->ctx().Form10);
        } else {
            QCOMPARE(fx->form1()->Status(0), QString("No transport device"));
            QVERIFY(qobject_cast<QMessageBox*>(dialog));
            QCOMPARE(fx->ctx().notices.transport_boxes, 1);
        }
        const qsizetype opened = fx->ports.opened().size();

        QCOMPARE(session->Request_Upload(Board_Session::Origin::Reload, Window_Upload_Request(fx->ctx())),
                 Board_Session::Request::Queued);
        Spin_Events(200);
        QVERIFY(session->Upload_Waiting());
        QCOMPARE(fx->ports.opened().size(), opened);  // not even the port search began
        QCOMPARE(scripted.writes.value("SEND"), 0);
        QCOMPARE(fx->ctx().notices.transport_boxes, board ? 0 : 1);
        QCOMPARE(QApplication::activeModalWidget(), dialog);

        // The operator closes it; the upload goes now, to a board that is there by then.
        if (!board)
            scripted.Attach(fx->ports, "COM3");
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else
            QTest::mouseClick(fx->ctx().Form10->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        fx->wait_idle();
        QCOMPARE(scripted.writes.value("SEND"), 1);
        QCOMPARE(fx->form1()->Status(0), QString("Sent OK"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The same, asked for by the program itself: a Read that ends in "Data error" reloads the rows as
    // its report says, and the data file changed since it was last sent (a till wrote new prices), so
    // the reload asks for an upload. It waits behind the reading error dialog: nothing goes on the line
    // and no box opens over the dialog; once the dialog is closed the upload runs once, with the rows
    // the reload took.
    void readsOwnReloadUploadWaitsForItsDialog() {
        Scripted_Board scripted;
        fx->ctx().settings.attempts = 1;
        fx->ctx().settings.timeout_ms = 300;
        fx->form1()->Load1Click();  // the rows as the data file holds them, taken as sent
        fx->ctx().settings.send_if_changed = true;
        scripted.answers["READ"] = {"ERROR\r\n", Scripted_Board::kAsBoard};
        scripted.Attach(fx->ports, "COM3");
        Write_All(fx->path("Tablo_data.tbl"), QByteArray("2.650\r\n3.100\r\n").repeated(5));
        Board_Session* session = fx->program->session.get();

        fx->form1()->Btn_Read_Click();
        QTRY_VERIFY(fx->ctx().Form10->isVisible());
        QCOMPARE(fx->form1()->Status(0), QString("Data error"));
        QCOMPARE(QApplication::activeModalWidget(), fx->ctx().Form10);
        QVERIFY(session->Upload_Waiting());
        const QString reloaded = fx->form1()->Edit(1)->text();
        QVERIFY(reloaded.startsWith("2.65"));

        const auto written = [&scripted] {
            int n = 0;
            for (int count : std::as_const(scripted.writes))
                n += count;
            return n;
        };
        const int before = written();
        const auto shown_dialogs = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<QDialog*>(w))
                    ++n;
            return n;
        };
        Spin_Events(400);
        QVERIFY(session->Upload_Waiting());
        QVERIFY(!session->Busy());
        QCOMPARE(written(), before);  // nothing on the line while the dialog shows
        QCOMPARE(scripted.writes.value("SEND"), 0);
        QCOMPARE(QApplication::activeModalWidget(), fx->ctx().Form10);
        QCOMPARE(shown_dialogs(), 1);
        QCOMPARE(fx->ctx().notices.transport_boxes, 0);

        QTest::mouseClick(fx->ctx().Form10->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        fx->wait_idle();
        QCOMPARE(scripted.writes.value("SEND"), 1);
        QVERIFY(scripted.fields.at(0).startsWith(reloaded.toLatin1()));
        QCOMPARE(fx->form1()->Status(0), QString("Sent OK"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(shown_dialogs(), 0);
        Spin_Events(100);
        QCOMPARE(scripted.writes.value("SEND"), 1);  // once
    }

    void aboutIsMadeForEachShowing() {
        QStringList seen;
        int boxes = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                seen << box->windowTitle() + "|" + box->ui()->Label1->text() + "|" +
                            box->ui()->Version->text();
                QTest::mouseClick(box->ui()->OKButton, Qt::LeftButton);
            }
        });
        closer.start(20);
        fx->form1()->About2Click();
        QVERIFY(fx->form1()->findChildren<TAboutBox*>().isEmpty());
        fx->form1()->About2Click();
        QCOMPARE(boxes, 2);
        QCOMPARE(seen, QStringList({"About|Halvik|Version 1.11", "About|Halvik|Version 1.11"}));
        QVERIFY(fx->form1()->findChildren<TAboutBox*>().isEmpty());
    }
};

QTEST_MAIN(Tst_Error_Dialogs)
#include "tst_error_dialogs.moc"
