// The program's interactive start, for tests that run it as a second process:
// shell_program <home> [suite arguments...]
#include <QApplication>
#include <QStringList>

#include "desktop/Paths.h"
#include "program/Program.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty())
        desktop::Paths::setHome(args.takeFirst());
    return program::runProgram(args);
}
