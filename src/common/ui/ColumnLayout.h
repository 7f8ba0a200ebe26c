#pragma once
#include <QList>
#include <QString>

class QHeaderView;
class QLineEdit;
class QTableView;
class QWidget;

// The operator's arrangement of windows and grids, kept in small files beside the
// program: one placement file per window and one column file per grid in the settings
// folder (desktop::Paths::iniDir()), and one report layout per screen in the report
// layout folder (desktop::Paths::relCfgDir()). A column file holds which columns show, in
// which order and how wide, together with the number of columns the grid had.
namespace common {

// Restores the window's saved position and size (nothing when none was saved).
void PosicaoJanela(QWidget* window, const QString& windowName);
// Saves the window's position and size; called when the window closes.
void SalvaPosicaoJanela(QWidget* window, const QString& windowName);

QString columnFile(const QString& gridName);
// The texts of a window's boxes kept from one opening to the next, in the window's
// placement file, each under its box's object name.
void SalvaTextos(const QString& windowName, const QList<QLineEdit*>& boxes);
void CarregaTextos(const QString& windowName, const QList<QLineEdit*>& boxes);
// Restores the grid's columns from its column file. A file saved for another number of
// columns than the grid has now (the screen changed since), or one that cannot be read,
// is deleted and the designed columns stay. Errors are swallowed.
void CarregaColunas(QTableView* grid, const QString& gridName);
// Writes the grid's columns to its column file when `save` is true.
void SalvaColunas(bool save, QTableView* grid, const QString& gridName);
// Deletes the grid's column file: the next opening shows the designed columns.
void ApagaColunas(const QString& gridName);

// The same column form in any file (report layouts use it too).
bool loadColumns(QHeaderView* header, const QString& file);  // false (file deleted) when unusable
bool saveColumns(QHeaderView* header, const QString& file);

}  // namespace common
