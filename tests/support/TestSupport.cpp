/*
 * Provides helpers for tests. TempHome points desktop::Paths at a temporary folder and, when it
 * goes, clears the store aliases and drops the folder's storage. helperPath finds helper programs
 * in VV_TEST_BIN_DIR or the test's own folder. PeerProcess runs such a helper and exchanges one
 * line per command with it.
 */
#include "support/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>

#include "desktop/Paths.h"
#include "store/Database.h"

namespace testsupport {

TempHome::TempHome()
{
    desktop::Paths::setHome(dir_.path());
}

TempHome::~TempHome()
{
    store::Aliases::clear();
    // On a database server the home's data directories are schemas: drop them too.
    try {
        // An exception here is swallowed so the destructor never throws.
        store::Database::dropStorage(dir_.path());
    } catch (const std::exception&) {
        // The server is gone: nothing is left to drop.
    }
}

QStringList comboEntries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QString helperPath(const QString& name)
{
    QString dir = qEnvironmentVariable("VV_TEST_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(name);
}

}  // namespace testsupport

namespace testsupport {

PeerProcess::PeerProcess(const QString& helper, const QStringList& args)
{
    process_.start(helperPath(helper), args);
    started_ = process_.waitForStarted(5000);
}

PeerProcess::~PeerProcess()
{
    // A running helper is asked to quit and killed if it has not ended within 5 seconds.
    if (process_.state() != QProcess::NotRunning) {
        process_.write("quit\n");
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
}

QString PeerProcess::ask(const QString& command)
{
    if (!started_)
        return "NOT STARTED";
    process_.write((command + '\n').toUtf8());
    // A single waitForReadyRead may bring part of a line, so the loop runs until a whole answer
    // can be read. After 15 seconds of silence it returns the helper's stderr instead.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(15000))
            return "NO ANSWER: " + QString::fromUtf8(process_.readAllStandardError());
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

}  // namespace testsupport
