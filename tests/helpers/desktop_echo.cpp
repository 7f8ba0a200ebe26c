// A program the tests start as an outside program: after waiting VV_ECHO_DELAY_MS
// milliseconds, and until the file VV_ECHO_GATE exists when that is set (a minute at
// most), it writes, one per line, its working folder and then each argument into the file
// VV_ECHO_OUT, and ends with the code VV_ECHO_EXIT (0 by default).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QThread::msleep(qEnvironmentVariableIntValue("VV_ECHO_DELAY_MS"));
    const QString gate = qEnvironmentVariable("VV_ECHO_GATE");
    for (QDeadlineTimer minute(60000); !gate.isEmpty() && !QFile::exists(gate) && !minute.hasExpired();)
        QThread::msleep(20);
    QSaveFile out(qEnvironmentVariable("VV_ECHO_OUT"));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    QStringList lines{QDir::currentPath()};
    lines << app.arguments().mid(1);
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    out.commit();
    return qEnvironmentVariableIntValue("VV_ECHO_EXIT");
}
