#pragma once
#include <gtest/gtest.h>

#include <QVariantMap>
#include <memory>

#include "clifor/Tables.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace cliforfixture {

// A home folder with two company directories under the data root, the alias
// pointing at the open company ("EMP02") and the main company in "MATRIZ",
// both holding every register and lookup table.
class CompanyData : public ::testing::Test {
protected:
    void SetUp() override
    {
        clifor::registerTables();
        companyDir = desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("EMP02"));
        mainDir = desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("MATRIZ"));
        store::Aliases::set(QStringLiteral("ZELVAR"), companyDir);
        company = store::Database::open(companyDir);
        matriz = store::Database::open(mainDir);
        clifor::createTables(*company);
        clifor::createTables(*matriz);

        ctx.Filial = 1;
        ctx.DirDados = companyDir;
        ctx.DirMatriz = QStringLiteral("MATRIZ");
        ctx.QtdEmpresas = 2;
    }

    static void insertRow(const std::shared_ptr<store::Database>& db, const QString& table,
                          const QVariantMap& values)
    {
        store::Table t(db, table);
        t.open();
        t.insert();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    // A client row with the columns the table requires, plus `extra`.
    static void insertClient(const std::shared_ptr<store::Database>& db, int filial, int code,
                             const QString& nome, const QVariantMap& extra = {})
    {
        QVariantMap values{{"Filial", filial}, {"Cod_Clifor", code}, {"NOME", nome},
                           {"ESTADO", "RS"},   {"Cod_Pais", "1058"}};
        values.insert(extra);
        insertRow(db, QStringLiteral("CLIFOR.DB"), values);
    }

    // Codes of the rows the cursor shows, from its first row.
    static QList<int> codes(store::Table& t, const QString& field = QStringLiteral("Cod_Clifor"))
    {
        QList<int> result;
        for (t.first(); !t.eof(); t.next())
            result << t.value(field).toInt();
        return result;
    }

    testsupport::TempHome home;
    QString companyDir;
    QString mainDir;
    std::shared_ptr<store::Database> company;
    std::shared_ptr<store::Database> matriz;
    shell::LoginContext ctx;
};

}  // namespace cliforfixture
