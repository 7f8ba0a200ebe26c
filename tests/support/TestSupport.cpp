#include "support/TestSupport.h"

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
}

QString helperPath(const QString& name)
{
    QString dir = qEnvironmentVariable("VV_TEST_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + "/..";
    return QDir(dir).filePath(name);
}

}  // namespace testsupport
