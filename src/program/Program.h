#pragma once
#include <QString>
#include <QStringList>

namespace program {

// Every table of the program in the schema registry (shell, shared library, register...).
void registerAllTables();

// The long-lived windows and data modules, created in the program's fixed order
// (the company window first: it is the main window), and their release at the end.
void createStartupObjects();
void destroyStartupObjects();

// The screenshot tour's steps for the windows of the program.
void registerTourSteps();

// Brings the window the operator works in to the front (another copy was started).
void bringForward();

// The interactive program: single instance, title, dialogs, date format, tables,
// windows, company window, message loop. `suiteArguments` are the arguments the
// suite's main program may pass (Os_Exec ...).
int runProgram(const QStringList& suiteArguments);

// The screenshot tour on the installation of the current home folder.
int runTour(const QString& outDir);

}  // namespace program
