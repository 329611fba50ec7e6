#include "app/program.h"

#include <QApplication>
#include <QEvent>

#include "app/audit_sink.h"
#include "session/board_session.h"
#include "ui/bundled_fonts.h"
#include "ui/mode_selection.h"
#include "ui/program_context.h"

namespace {

// Holds the session's waiting upload whenever one of the error dialogs shows, however it was shown;
// the report that asks for one holds it already from the moment it asks.
class Hold_While_Shown : public QObject {
  public:
    explicit Hold_While_Shown(Board_Session* session) : QObject(session), session_(session) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            session_->Hold();
        return QObject::eventFilter(watched, event);
    }

  private:
    Board_Session* session_;
};

}  // namespace

void Init_Application() {
    // The name only: a display name would be appended by the window system to every window's
    // title, and each window's title is exactly its caption. A message box without a caption of
    // its own still falls back to this name.
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    // The windows' texts in the fonts they are laid out with, whatever the system has or prefers
    // (Windows would give Segoe UI, a Linux desktop its own choice).
    Load_Bundled_Fonts();
    QApplication::setFont(Window_Font());
}

Program::Program(Port_Opener opener) : host(context) {
    const bool session_opener_given = static_cast<bool>(opener);
    Program_Context& a = context;
    // The session first: the windows' start-up step opens the saved port through it.
    session = std::make_unique<Board_Session>(a.settings, std::move(opener));
    if (!session_opener_given) {
        // Ports open away from the window's thread where that can take a while (Windows).
        session->Set_Deferred_Opener([&a](const QString& port_name, QObject* context, Port_Open_Done done) {
            System_Deferred_Port_Opener(a.Program_Dir, a.Baud_Text, a.Parity_Text)(port_name, context,
                                                                                   std::move(done));
        });
    }
    a.session = session.get();

    Form1 = std::make_unique<TForm1>(a);
    a.Form1 = Form1.get();
    a.notices.owner = Form1.get();
    Form2 = std::make_unique<TForm2>(a, Form1.get());
    a.Form2 = Form2.get();
    Form8 = std::make_unique<TForm8>(Form1.get());
    a.Form8 = Form8.get();
    Form9 = std::make_unique<TForm9>(Form1.get());
    a.Form9 = Form9.get();
    Form10 = std::make_unique<TForm10>(Form1.get());
    a.Form10 = Form10.get();
    Form11 = std::make_unique<TForm11>(a, Form1.get());
    a.Form11 = Form11.get();
    Form12 = std::make_unique<TForm12>(a, Form1.get());
    a.Form12 = Form12.get();
    Form13 = std::make_unique<TForm13>(a, Form1.get());
    a.Form13 = Form13.get();

    host.Connect(*session);
    // Every upload goes to the audit log beside the settings; a log that cannot be written changes
    // nothing the operator sees.
    session->Set_Audit_Sink(File_Audit_Sink([&a] { return a.Program_Dir; }, Audit_Program::Window));
    // The windows hold the session's waiting upload while an error dialog or the transport box shows
    // (from the moment one is asked for) and resume it once none shows any more.
    const auto resume = [&a, s = session.get()] {
        if (!Error_Dialog_Showing(a))
            s->Resume();
    };
    auto* hold = new Hold_While_Shown(session.get());
    for (QDialog* d : std::initializer_list<QDialog*>{Form8.get(), Form9.get(), Form10.get()}) {
        d->installEventFilter(hold);
        QObject::connect(d, &QDialog::finished, session.get(), resume);
    }
    a.notices.transport_box_closed = resume;

    Wire_Mode_Selection(a);
}

Program::~Program() {
    Program_Context& a = context;
    session->disconnect();
    session->Close();
    // The dialogs are children of the main window's object but owned here: release them first.
    Form13.reset();
    Form12.reset();
    Form11.reset();
    Form10.reset();
    Form9.reset();
    Form8.reset();
    Form2.reset();
    Form1.reset();
    a.Form1 = nullptr;
    a.Form2 = nullptr;
    a.Form8 = nullptr;
    a.Form9 = nullptr;
    a.Form10 = nullptr;
    a.Form11 = nullptr;
    a.Form12 = nullptr;
    a.Form13 = nullptr;
    a.session = nullptr;
    session.reset();
}
