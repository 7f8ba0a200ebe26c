/*
 * Shared fixture for tests of the client register's side registers. SetUp creates the side tables,
 * registers the suite's module tables and creates Notas3, then zeroes the log pauses, installs a
 * fixed clock and logs ANA in. Helpers insert e-mails, addresses and invoices directly, read one
 * scalar with named binds, and list the day's log. controlPermissions fills a login database and
 * turns on permission control in the live login context. It must be called after SetUp, because
 * SetUp overwrites that context with ctx.
 */
#pragma once
// A company with the client register, its side registers (e-mails, addresses, payment
// terms per CFOP and the operation natures) and the invoices' delivery data, the login on
// branch 1 as ANA, a fixed day, and the activity log without its pauses.
#include "EquipmentFixture.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/ActivityLog.h"
#include "common/Permissions.h"
#include "common/SuiteTables.h"
#include "contacts/SideTables.h"
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "store/Query.h"

namespace sidefixture {

using desktop::Answer;
using desktop::MsgKind;

// Collects the captions of the visible tabs in index order, used to tell which page a window is
// on.
inline QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

inline void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

class SideRegisters : public equipfixture::EquipmentData {
protected:
    void SetUp() override
    {
        EquipmentData::SetUp();
        // The side tables and Notas3 exist before any test inserts into them.
        contacts::createSideRegisterTables(*company);
        common::registerSuiteModuleTables();
        company->createTable(QStringLiteral("Notas3.DB"));
        // Zero log waits keep saves from pausing. The clock is installed before anything is
        // logged.
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        desktop::setClock(&clock);
        common::ResetPermissions();
        ctx.Usuario = QStringLiteral("ANA");
        shell::loginContext() = ctx;
    }
    void TearDown() override
    {
        // Clears the clock pointer before the fixture's clock member goes away, and leaves
        // permissions and the login context empty for the next test.
        EquipmentData::TearDown();
        desktop::setClock(nullptr);
        common::ResetPermissions();
        shell::loginContext().reset();
    }

    // Branch defaults to 1, the login branch.
    void addEmail(int client, int ordem, const QString& tipo, const QString& email, int filial = 1)
    {
        insertRow(company, "Nfe_email_clientes.DB",
                  {{"Filial", filial}, {"Cliente", client}, {"Ordem", ordem}, {"Tipo", tipo}, {"Email", email}});
    }
    void addAddress(int client, int code, const QString& street, int filial = 1)
    {
        insertRow(company, "Endereco.DB",
                  {{"Filial", filial}, {"Cod_Clifor", client}, {"Codigo", code}, {"Endereco", street}});
    }
    void addInvoiceTo(int client, int number, int address)
    {
        // Always branch 1 and invoice type 1, dated 2024-03-01. The address argument fills
        // CodEnderecoDestNFe, and 0 leaves the invoice without a delivery address code.
        insertRow(company, "Notas3.DB", {{"Filial", 1}, {"Num_Nota", number}, {"Tipo_Nota", 1}, {"cod_clifor", client},
                                         {"Dt_Entrada", QDate(2024, 3, 1)}, {"CodEnderecoDestNFe", address}});
    }
    // One scalar of the company's tables.
    QVariant valueOf(const QString& sql, const QVariantMap& params = {})
    {
        store::Query q(company, sql);
        // Binds each map entry by its key as a named parameter.
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        // An empty result gives an invalid QVariant, which toInt turns into 0.
        return q.eof() ? QVariant() : q.value(0);
    }
    // The activity log of the day: kind, window, operator, table and text of each entry.
    QStringList logEntries()
    {
        QStringList out;
        if (!company->tableExists("LogSys_03_2024"))
            return out;
        // The table name matches the fixed clock's March 2024. Rows come in write order, joined
        // with "#".
        store::Query q(company, "SELECT Filial, Acao, Janela, Usuario, Tabela, Log FROM LogSys_03_2024 ORDER BY AutoInc");
        for (q.exec(); !q.eof(); q.next())
            out << QStringList{q.value("Filial").toString(), q.value("Acao").toString(), q.value("Janela").toString(),
                               q.value("Usuario").toString(), q.value("Tabela").toString(), q.value("Log").toString()}
                       .join("#");
        return out;
    }
    // Permission control with the login database: ANA of branch 1 holds `granted`.
    void controlPermissions(const QStringList& granted, const QStringList& catalogue)
    {
        const QString loginDir = home.file("login") + "/";
        auto login = store::Database::open(loginDir);
        for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                           common::gruposUsuariosTable(), common::permissoesTable()})
            login->createTable(def);
        // The :name bind is set only when a name is passed. The fixed group and member rows take
        // no parameters.
        const auto run = [&](const QString& sql, const QString& name = {}) {
            store::Query q(login, sql);
            if (!name.isEmpty())
                q.bind("name", name);
            q.exec();
        };
        run("INSERT INTO GruposUsuarios (CodigoGrupo, DescGrupo, Ativo) VALUES (1, 'Vendas', 'S')");
        run("INSERT INTO GruposPorUsuario (CodFilGrupo, CodGrupo, CodUsuario) VALUES (1, 1, 'ANA')");
        // Each granted name is added to group 1 with Permissao 1. The catalogue lists every name
        // the window may check.
        for (const QString& name : granted)
            run("INSERT INTO PermissoesPorGrupo (CodGrupoUsuario, Permissao, NomePermissao, DescPermissao) "
                "VALUES (1, 1, :name, 'Endereços')",
                name);
        for (const QString& name : catalogue)
            run("INSERT INTO permissoes (NomePermissao, DescPermissao) VALUES (:name, 'Endereços')", name);
        // Written to the live context, so permission checks read this login database from here on.
        shell::loginContext().OsExec = true;
        shell::loginContext().ControlaPermissoes = true;
        shell::loginContext().BaseLogin = loginDir;
        shell::loginContext().Nivel = "VEN";
    }

    // 2024-03-15 10:00, which routes the day's log entries to LogSys_03_2024.
    desktop::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

}  // namespace sidefixture
