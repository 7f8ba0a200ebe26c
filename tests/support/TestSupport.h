#pragma once
#include <QProcess>
#include <QStringList>

class QComboBox;
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A fresh home folder for one test: settings, suite, program and data folders
// all live under it, and desktop::Paths points at it while the object lives.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& rel) const { return dir_.filePath(rel); }

private:
    QTemporaryDir dir_;
};

// The texts of a list's entries, in order.
QStringList comboEntries(const QComboBox* box);

// Path of a helper program built beside the tests.
QString helperPath(const QString& name);

}  // namespace testsupport

namespace testsupport {

// Another workstation: a helper program started beside the tests and driven line by line
// (one command, one answer). Sent "quit" when it goes.
class PeerProcess {
public:
    PeerProcess(const QString& helper, const QStringList& args);
    ~PeerProcess();
    // The answer to `command`, or a text saying why there is none.
    QString ask(const QString& command);

private:
    QProcess process_;
    bool started_ = false;
};

}  // namespace testsupport
