// A copy of the program reduced to its single-instance claim, started twice by
// the desktop tests: prints FIRST or SECOND; the first copy prints ACTIVATED
// each time another copy asks it to come forward, and ends when its standard
// input is closed.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/SingleInstance.h"

namespace {

void say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype homeAt = args.indexOf(QStringLiteral("--home"));
    if (homeAt >= 0 && homeAt + 1 < args.size())
        desktop::Paths::setHome(args.at(homeAt + 1));

    desktop::SingleInstance instance(QString::fromLatin1(desktop::applicationTitle));
    if (!instance.claim()) {
        say("SECOND");
        return 0;
    }
    say("FIRST");
    QObject::connect(&instance, &desktop::SingleInstance::activateRequested, [] { say("ACTIVATED"); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
