/*
 * Saves and restores window geometry, box texts and grid columns in INI files under
 * desktop::Paths::iniDir(). A window's geometry and its box texts share one placement file named
 * after the window, in the groups <name> and <name>_Textos. A grid's columns go to a file of their
 * own, holding the header's saved state and its section count. The writers create the folder
 * first, and the readers leave the widgets untouched when nothing was saved.
 */
#include "common/ui/ColumnLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QWidget>

#include "desktop/Paths.h"

namespace common {

namespace {

const QString kState = QStringLiteral("Grid/State");
const QString kCount = QStringLiteral("Grid/Count");

QString placementFile(const QString& windowName)
{
    return QDir(desktop::Paths::iniDir()).filePath(windowName + QStringLiteral(".ini"));
}

}  // namespace

void PosicaoJanela(QWidget* window, const QString& windowName)
{
    QSettings ini(placementFile(windowName), QSettings::IniFormat);
    ini.beginGroup(windowName);
    // Only Width and Height are required; a missing Left or Top reads as 0.
    if (ini.contains(QStringLiteral("Width")) && ini.contains(QStringLiteral("Height")))
        window->setGeometry(ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
                            ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt());
}

void SalvaPosicaoJanela(QWidget* window, const QString& windowName)
{
    QDir().mkpath(desktop::Paths::iniDir());
    QSettings ini(placementFile(windowName), QSettings::IniFormat);
    ini.beginGroup(windowName);
    ini.setValue(QStringLiteral("Left"), window->x());
    ini.setValue(QStringLiteral("Top"), window->y());
    ini.setValue(QStringLiteral("Width"), window->width());
    ini.setValue(QStringLiteral("Height"), window->height());
}

void SalvaTextos(const QString& windowName, const QList<QLineEdit*>& boxes)
{
    QDir().mkpath(desktop::Paths::iniDir());
    QSettings ini(placementFile(windowName), QSettings::IniFormat);
    ini.beginGroup(windowName + QStringLiteral("_Textos"));
    for (const QLineEdit* box : boxes)
        ini.setValue(box->objectName(), box->text());
}

void CarregaTextos(const QString& windowName, const QList<QLineEdit*>& boxes)
{
    QSettings ini(placementFile(windowName), QSettings::IniFormat);
    ini.beginGroup(windowName + QStringLiteral("_Textos"));
    for (QLineEdit* box : boxes)
        if (ini.contains(box->objectName()))
            box->setText(ini.value(box->objectName()).toString());
}

QString columnFile(const QString& gridName)
{
    return QDir(desktop::Paths::iniDir()).filePath(gridName + QStringLiteral(".ini"));
}

bool loadColumns(QHeaderView* header, const QString& file)
{
    if (!QFile::exists(file))
        return true;
    QByteArray state;
    int count = -1;
    {
        QSettings ini(file, QSettings::IniFormat);
        state = ini.value(kState).toByteArray();
        count = ini.value(kCount, -1).toInt();
    }
    // A file written for another set of columns is of no use any more. Files written
    // before the count was kept are checked by the header itself.
    const QByteArray designed = header->saveState();
    // The saved state is unusable when it is empty, when its count differs from the header's, when
    // the header refuses it, when the header has no sections, or when every section is hidden. For
    // example, a file saved with 8 columns is dropped for a grid that now has 9. Short-circuiting
    // means restoreState runs only after the count agrees.
    const bool usable = !state.isEmpty() && (count < 0 || count == header->count()) && header->restoreState(state) &&
                        header->count() > 0 && header->hiddenSectionCount() < header->count();
    if (!usable) {
        header->restoreState(designed);
        QFile::remove(file);
        return false;
    }
    return true;
}

bool saveColumns(QHeaderView* header, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(kState, header->saveState());
    ini.setValue(kCount, header->count());
    // sync writes the file before status is read, so a failed write is reported as false.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void CarregaColunas(QTableView* grid, const QString& gridName)
{
    if (grid && grid->model())
        loadColumns(grid->horizontalHeader(), columnFile(gridName));
}

void SalvaColunas(bool save, QTableView* grid, const QString& gridName)
{
    if (save && grid && grid->model())
        saveColumns(grid->horizontalHeader(), columnFile(gridName));
}

void ApagaColunas(const QString& gridName)
{
    QFile::remove(columnFile(gridName));
}

}  // namespace common
