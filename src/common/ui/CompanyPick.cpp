/*
 * Returns a callable that asks SelecaoMultipla for one company of Empresa.db, through a hidden
 * line edit holding the current code, and reads the chosen code back.
 */
#include "common/ui/CompanyPick.h"

#include <QLineEdit>
#include <QPointer>

#include "common/ui/SelecaoMultipla.h"
#include "shell/CompanySelection.h"

namespace common {

CompanyPicker companyPicker(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](std::optional<int> current) -> std::optional<int> {
        QLineEdit codes(owner);
        codes.hide();
        if (current)
            codes.setText(QString::number(*current));
        SelectionSource source;
        source.db = shell::catalogueDatabase();
        source.table = QStringLiteral("Empresa.db");
        source.codeColumn = QStringLiteral("Codigo");
        source.descriptionColumn = QStringLiteral("Nome");
        source.limit = 1;
        SelecaoMultipla(source, &codes);
        bool ok = false;
        // Only the first comma-separated code counts; an empty or non-numeric box gives nullopt.
        const int chosen = codes.text().section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        return ok ? std::optional<int>(chosen) : std::nullopt;
    };
}

}  // namespace common
