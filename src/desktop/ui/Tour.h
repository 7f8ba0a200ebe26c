#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The screenshot tour: every window of the program, opened one after the other on the
// demo installation and written to a folder as <class name>.png. Each window adds a
// step that opens it (and whatever it needs first) and returns it.
namespace tour {

using Step = std::function<QWidget*()>;

void addStep(const QString& className, Step open);
QStringList stepNames();
void clearSteps();

// Runs every step in the order added. Returns 0 when every window opened and was
// written, 1 otherwise; reports each failure on stderr and the folder on stdout.
int run(const QString& outDir);

}  // namespace tour
