#pragma once
// A company with the receivables tables, settlement kinds 1 and 2 (reducing the balance)
// and 3 (listed only), the branch's interest terms (2.00 % a month, 5 days of grace), one
// client, scripted dialogs and a clock fixed on 15/06/2026.

#include "clifor/CliforFixture.h"

#include <QDate>
#include <QDateTime>

#include "common/SuiteTables.h"
#include "consult/Bills.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "store/Query.h"

namespace billsfixture {

inline const QDate kToday(2026, 6, 15);
inline constexpr int kClient = 100;

class BillsData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        desktop::setClock(&clock);
        common::registerSuiteModuleTables();
        shell::registerBranchTables();
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def);
        company->createTable(QStringLiteral("CRECFG.DB"));
        insertRow(company, "CRECFG.DB", {{"Filial", 1}, {"Taxa_Mes", 2.0}, {"DiasSemJuro", 5}});
        insertRow(company, "Histcc.DB", {{"Cod_Histo", 1}, {"DESC_HISTO", "RECEBIMENTO"}, {"Tipo_Histo", "1"}});
        insertRow(company, "Histcc.DB", {{"Cod_Histo", 2}, {"DESC_HISTO", "DESCONTO"}, {"Tipo_Histo", "1"}});
        insertRow(company, "Histcc.DB", {{"Cod_Histo", 3}, {"DESC_HISTO", "JUROS RECEBIDOS"}, {"Tipo_Histo", "2"}});
        insertClient(company, 1, kClient, "MERCADO BOM PRECO",
                     {{"Sistema", "0"}, {"FANTASIA", "BOM PRECO"}, {"CIDADE", "CANOAS"}, {"CGC", "12345678000195"},
                      {"LIMITCRED", 1000.0}, {"DDDFone1", "51"}, {"TELEFONE1", "34567890"}});
        place.company = company;
        place.clients = company;
        place.filial = 1;
        place.fatModNf = 0;
    }
    void TearDown() override
    {
        desktop::setClock(nullptr);
    }

    // A bill entered 30 days before its due date unless told; its stored balance and days
    // as another module might have left them.
    void bill(const QString& number, const QDate& due, double valor, int client = kClient, QDate entry = {},
              QVariantMap extra = {})
    {
        QVariantMap row{{"Filial", 1},          {"SISTEMA", "0"},     {"Cod_Clifor", client},
                        {"DUPLICATA", number},  {"DATA_ENT", entry.isValid() ? entry : due.addDays(-30)},
                        {"DATA_VEN", due},      {"VALOR", valor},     {"Saldo", 999.0},
                        {"Dias", 999}};
        row.insert(extra);
        insertRow(company, "Duplicat.DB", row);
    }
    // A settlement of the bill due on `due` (entered 30 days before unless `entry` says).
    void settle(const QString& number, const QDate& due, const QDate& paid, double valor, int kind,
                int client = kClient, int seq = 1, QDate entry = {})
    {
        insertRow(company, "BAIXADPL.DB",
                  {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", client}, {"DUPLICATA", number},
                   {"DATA_ENT", entry.isValid() ? entry : due.addDays(-30)}, {"DATA_PAG", paid}, {"Sequencia", seq}, {"VALOR", valor},
                   {"DATA_CON", paid}, {"DATA_LANC", paid.addDays(1)}, {"Cod_Histo", kind}});
    }
    // "saldo|dias" as the bill holds them.
    QString stored(const QString& number, int client = kClient)
    {
        store::Query q(company, QStringLiteral("SELECT Saldo, Dias FROM Duplicat WHERE Filial = 1 AND "
                                               "Cod_Clifor = :c AND DUPLICATA = :d"));
        q.bind(QStringLiteral(":c"), client);
        q.bind(QStringLiteral(":d"), number);
        q.exec();
        if (q.eof())
            return QStringLiteral("missing");
        return QString::number(q.value(0).toDouble(), 'f', 2) + QLatin1Char('|') + QString::number(q.value(1).toInt());
    }

    desktop::FixedClock clock{QDateTime(kToday, QTime(10, 0))};
    desktop::ScriptedDialogs dialogs;
    consult::BillsPlace place;
};

}  // namespace billsfixture
