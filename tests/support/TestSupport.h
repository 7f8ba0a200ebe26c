#pragma once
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

// Path of a helper program built beside the tests.
QString helperPath(const QString& name);

}  // namespace testsupport
