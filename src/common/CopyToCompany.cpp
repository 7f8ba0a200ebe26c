/*
 * Copies one record from the current company into the same table of another company in the
 * catalogue. CopiaParaEmpresa first settles the destination code, asking the picker when none is
 * remembered or when told to ask again. It then finds that company's catalogue row and checks that
 * its data directory exists. It opens that directory's database and creates the table there if
 * needed. keyCondition turns the "|"-joined key into a filter applied to both tables; copyColumns
 * then fills the new or edited destination row before it is posted.
 */
#include "common/CopyToCompany.h"

#include <QDate>
#include <QFileInfo>
#include <QStringList>

#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "desktop/Dialogs.h"
#include "desktop/Dates.h"
#include "shell/CompanySelection.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace common {

namespace {

// Shared by CopiaParaEmpresa, rememberedDestination and forgetDestination; empty at start.
std::optional<int> remembered;

// The record's key as a condition: a text key with an empty value means a row whose
// column is empty (null); auto-increment keys are left out, as the destination numbers
// its own rows.
std::optional<store::Condition> keyCondition(const store::TableDef& def, const QStringList& columns,
                                             const QStringList& values)
{
    // Stays empty when every column given is auto-increment; both tables are then left unfiltered
    // and their first rows are used.
    std::optional<store::Condition> condition;
    for (int i = 0; i < columns.size(); ++i) {
        const store::FieldDef* field = def.field(columns.at(i));
        if (!field)
            throw store::Error(store::Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found.").arg(columns.at(i)));
        // When there are fewer values than columns, the missing ones count as empty. That means
        // null for text and an error for dates and numbers.
        const QString value = i < values.size() ? values.at(i) : QString();
        // Only a text or memo column with an empty value keeps this null test; every other type
        // replaces it or throws.
        store::Condition c = store::Condition::isNull(field->name);
        switch (field->type) {
        case store::FieldType::AutoInc:
            continue;
        case store::FieldType::Text:
        case store::FieldType::Memo:
            if (!value.isEmpty())
                c = store::Condition::eq(field->name, value);
            break;
        case store::FieldType::Date: {
            const QDate d = desktop::parseDate(value);
            if (!d.isValid())
                throw store::Error(store::Error::Kind::OutOfRange,
                                   QStringLiteral("'%1' is not a valid date").arg(value));
            c = store::Condition::eq(field->name, d);
            break;
        }
        case store::FieldType::Float: {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok)
                throw store::Error(store::Error::Kind::OutOfRange,
                                   QStringLiteral("'%1' is not a valid floating point value").arg(value));
            c = store::Condition::eq(field->name, v);
            break;
        }
        // Every field type not listed above is read as an integer.
        default: {
            bool ok = false;
            const qlonglong v = value.trimmed().toLongLong(&ok);
            if (!ok)
                throw store::Error(store::Error::Kind::OutOfRange,
                                   QStringLiteral("'%1' is not a valid integer value").arg(value));
            c = store::Condition::eq(field->name, v);
            break;
        }
        }
        // The column tests are joined with AND in the order given.
        condition = condition ? (*condition && c) : c;
    }
    return condition;
}

void copyColumns(const store::Table& from, store::Table& to)
{
    for (const store::FieldDef& field : to.definition().fields) {
        // Columns the source table's definition lacks are left untouched in the destination row.
        if (field.type == store::FieldType::AutoInc || !from.definition().field(field.name))
            continue;
        to.setValue(field.name, from.value(field.name));
    }
}

}  // namespace

std::optional<int> rememberedDestination()
{
    return remembered;
}

void forgetDestination()
{
    remembered.reset();
}

void requireDataDirectory(const QString& directory)
{
    if (!QFileInfo(directory).isDir())
        throw store::Error(store::Error::Kind::General,
                           QStringLiteral("Pasta de dados da empresa não encontrada: %1").arg(directory));
}

void CopiaParaEmpresa(const std::shared_ptr<store::Database>& source, const QString& keyColumns,
                      const QString& keyValues, const QString& table, bool forget, bool askAgain,
                      const CompanyPicker& pick)
{
    // After forgetting, the picker is always asked, whatever askAgain says.
    if (forget)
        remembered.reset();
    if (!remembered || askAgain)
        remembered = pick ? pick(remembered) : std::nullopt;
    if (!remembered) {
        // Shown whenever no company is chosen; nothing is copied.
        desktop::dialogs().messageDlg(QStringLiteral("Você deve selecionar ao menos um registro !"),
                                      desktop::MsgKind::Information, desktop::Buttons::OkCancel);
        return;
    }
    try {
        std::optional<shell::CompanyRow> company;
        // If several catalogue rows share the code, the last one is used.
        for (const shell::CompanyRow& row : shell::readCatalogue(*shell::catalogueDatabase()))
            if (row.codigo == *remembered)
                company = row;
        if (!company) {
            desktop::dialogs().showMessage(QStringLiteral("Erro ao selecionar empresa de destino!!!"));
            return;
        }
        const QString directory = shell::companyDataDir(company->diretorio);
        // Checked before open(), since opening a missing directory would create it.
        requireDataDirectory(directory);
        const auto destination = store::Database::open(directory);
        // Makes the table in the destination when it lacks it, so the filter and insert below have
        // a table to work on.
        destination->createTable(table);

        store::Table from(source, table);
        from.open();
        const auto condition = keyCondition(from.definition(), keyColumns.split(QLatin1Char('|')),
                                            keyValues.split(QLatin1Char('|')));
        if (condition)
            from.setFilter(*condition);
        from.first();
        if (from.eof()) {
            desktop::dialogs().showMessage(QStringLiteral("Registro não encontrado na empresa atual."));
            return;
        }
        store::Table to(destination, table);
        to.open();
        if (condition)
            to.setFilter(*condition);
        to.first();
        if (to.eof()) {
            // No matching row in the destination, so a new row is started.
            to.insert();
        } else {
            if (desktop::dialogs().messageDlg(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                                              desktop::MsgKind::Confirmation,
                                              desktop::Buttons::YesNo) != desktop::Answer::Yes)
                return;
            // When EditaRegistro returns false, the copy stops without touching the row.
            if (!EditaRegistro(to))
                return;
        }
        copyColumns(from, to);
        // A failed save cancels the pending insert or edit, so the destination keeps what it had.
        if (!GravaRegistro(to))
            to.cancel();
    } catch (const std::exception& e) {
        // Errors from keyCondition, requireDataDirectory and the store all end here, shown with
        // this prefix.
        showStoreError(QStringLiteral("Erro ao copiar o registro para a empresa de destino : "), e);
    }
}

}  // namespace common
