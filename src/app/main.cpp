/*
 * Sets up the application and runs it with the program's main window shown.
 */
#include <QApplication>

#include "app/program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Init_Application();
    Program program;
    program.Form1->show();
    return application.exec();
}
