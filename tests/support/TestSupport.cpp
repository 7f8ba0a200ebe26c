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
    // On a database server the home's data directories are schemas: drop them too.
    try {
        store::Database::dropStorage(dir_.path());
    } catch (const std::exception&) {
        // The server is gone: nothing is left to drop.
    }
}

QString helperPath(const QString& name)
{
    QString dir = qEnvironmentVariable("VV_TEST_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(name);
}

}  // namespace testsupport
