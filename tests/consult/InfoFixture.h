/*
 * Builds, on the clifor company fixture, a company with every suite module table. It resets the
 * login context to branch 1 over the company directory and fixes the clock. Two Histcc rows make
 * receipts and interest known histories, while code 77 stays unknown. bill, pay and invoice each
 * insert one row into Duplicat, BAIXADPL or NOTAS for a given client, taking their defaults from
 * the Bill and Invoice structs. SetUp must run before any writer, and TearDown removes the clock
 * and resets the login context, so later tests start clean.
 */
#pragma once
// A company with the receivables and invoice tables, the branch logged into set to 1 and
// today fixed at 30/06/2024; small writers for bills, settlements and invoices.

#include "clifor/CliforFixture.h"

#include <QDateTime>

#include "common/Credit.h"
#include "common/SuiteTables.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"

namespace infofixture {

// Day comes first, matching the dd/MM texts the tests compare; the year defaults to that of the
// fixed today.
inline QDate d(int day, int month, int year = 2024)
{
    return QDate(year, month, day);
}

// Money as the consults count it: ten-thousandths.
inline common::Currency reais(double value)
{
    // For example 0.01 becomes 100, the raw value one credit case compares against.
    return common::toCurrency(value);
}

// Settlement kinds of the history list: 1 reduces a balance, 3 does not; 77 is missing.
inline constexpr int kReceipt = 1;
// kReceipt and kInterest each get a Histcc row in SetUp. kMissing never does, and that is what
// makes it missing.
inline constexpr int kInterest = 3;
inline constexpr int kMissing = 77;

// By default a bill is a branch 1 bill on side "0", the side the client register uses for clients,
// with terms "P".
struct Bill {
    QString number;
    QDate entry;
    QDate due;
    double value;
    QString terms = QStringLiteral("P");
    // 0 means the bill has no invoice.
    int invoice = 0;
    int filial = 1;
    QString side = QStringLiteral("0");
};

struct Invoice {
    int number;
    QDate entry;
    double value;
    QString nature = QStringLiteral("5102");
    int history = 51;
    int filial = 1;
};

class InfoData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        common::registerSuiteModuleTables();
        // Tables are created only after their definitions are registered.
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def.fileName);
        // The reset runs first, so no field left by an earlier test survives; then branch and data
        // directory are set.
        shell::loginContext().reset();
        shell::loginContext().Filial = 1;
        shell::loginContext().DirDados = companyDir;
        // The clock member is installed by address, so it must be taken out in TearDown before the
        // fixture object goes away.
        desktop::setClock(&clock);
        insertRow(company, "Histcc", {{"Cod_Histo", kReceipt}, {"DESC_HISTO", "RECEBIMENTO"}, {"Tipo_Histo", "1"}});
        insertRow(company, "Histcc", {{"Cod_Histo", kInterest}, {"DESC_HISTO", "JUROS"}, {"Tipo_Histo", "2"}});
    }
    void TearDown() override
    {
        desktop::setClock(nullptr);
        shell::loginContext().reset();
    }

    void bill(int client, const Bill& b)
    {
        insertRow(company, "Duplicat",
                  {{"Filial", b.filial}, {"SISTEMA", b.side}, {"Cod_Clifor", client}, {"DUPLICATA", b.number},
                   {"DATA_ENT", b.entry}, {"DATA_VEN", b.due}, {"VALOR", b.value}, {"TIPO_VCTO", b.terms},
                   {"Nota", b.invoice}});
    }

    // A settlement of the bill `number` entered on `entry`.
    void pay(int client, const QString& number, const QDate& entry, const QDate& paid, double value,
             int kind = kReceipt, int filial = 1)
    {
        // Sequencia takes the next counter value, 1 for a test's first settlement, so no two
        // settlements in a test share one.
        insertRow(company, "BAIXADPL",
                  {{"Filial", filial}, {"SISTEMA", "0"}, {"Cod_Clifor", client}, {"DUPLICATA", number},
                   {"DATA_ENT", entry}, {"DATA_PAG", paid}, {"Sequencia", ++sequence}, {"VALOR", value},
                   {"Cod_Histo", kind}});
    }

    void invoice(int client, const Invoice& n)
    {
        insertRow(company, "NOTAS",
                  {{"Filial", n.filial}, {"Num_Nota", n.number}, {"Tipo_Nota", 1}, {"Cod_Clifor", client},
                   {"Dt_Entrada", n.entry}, {"VLR_NOTA", n.value}, {"NAT_OPER", n.nature}, {"Est_Hist", n.history}});
    }

    // Fixed at ten o'clock on the fixture's today; every default period in the consult is counted
    // back from this date.
    desktop::FixedClock clock{QDateTime(d(30, 6), QTime(10, 0))};
    int sequence = 0;
};

}  // namespace infofixture
