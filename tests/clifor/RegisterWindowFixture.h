/*
 * Base fixture for the register window tests. On top of CompanyData it creates the activity log,
 * access and company parameter tables, and zeroes both log wait settings. It installs a scripted
 * password prompt and logs in as ANA. It seeds branch 1's code ranges, six clients (one of them in
 * branch 2) and three complement rows. Tests open the window with open() and script its dialogs
 * through `dialogs`. They then inspect the list, tabs, activity log and tables through the static
 * and query helpers. TearDown deletes the global window and data module and fails the test on any
 * failure the scripted dialogs recorded.
 */
#pragma once
// The register window over a company with a few clients, driven headless.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "clifor/CliforFixture.h"
#include "clifor/DMClifor.h"
#include "clifor/Register.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ActivityLog.h"
#include "common/Parameters.h"
#include "common/passwords/PasswordHash.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "store/GridModel.h"
#include "store/Query.h"
#include "support/ScriptedPassword.h"

namespace registerwindow {

using clifor::TFoCadastroCliFor;

using testsupport::ScriptedPassword;

class CadastroCliForTest : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        common::registerActivityLogTables();
        company->createTable(shell::acessoTable());
        company->createTable(common::parametrosEmpresaTable());
        common::ResetParameters();
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        shell::setPasswordPrompt(&password);
        // The fixture's ctx is copied whole into the login context, so Usuario has to be set after
        // this line or the copy would overwrite it.
        shell::loginContext() = ctx;
        shell::loginContext().Usuario = QStringLiteral("ANA");
        // Tests start with an empty reports selector; the permission tests set it to "1"
        // themselves to detect changes.
        clifor::relatorioCliFor().clear();
        // Branch 1 ranges: clients 1 to 899999 with last code 40, suppliers 900000 to 999999 with
        // last code 950000.
        insertRow(company, "Limitcod.DB",
                  {{"Filial", 1}, {"Cod_IniCli", 1}, {"Cod_FimCli", 899999}, {"UltCod_Cli", 40},
                   {"Cod_IniFor", 900000}, {"Cod_FimFor", 999999}, {"UltCod_For", 950000}});
        insertClient(company, 1, 10, "MARIA SILVA", {{"Tipo", 1}, {"CGC", "11222333000181"}, {"Sistema", "0"}});
        insertClient(company, 1, 20, "ANA COSTA", {{"Tipo", 1}, {"CGC", "52998224725"}, {"Sistema", "0"}});
        insertClient(company, 1, 30, "ANTONIO LIMA", {{"Tipo", 3}, {"CGC", "11222333000181"}, {"Sistema", "1"},
                                                      {"Ativo", false}});
        // Codes 949999 and 950000 fall inside the supplier range although they are inserted as
        // clients; they differ by Sistema, "0" against "1".
        insertClient(company, 1, 949999, "BETO RESERVADO", {{"Sistema", "0"}});
        insertClient(company, 1, 950000, "CARLOS RESERVADO", {{"Sistema", "1"}});
        // Code 40 exists only in branch 2, so a branch 1 lookup of 40 finds nothing.
        insertClient(company, 2, 40, "OUTRA FILIAL", {{"Sistema", "0"}});
        // Clients keep complement rows, the one the list opens on (20, by name) included:
        // whatever the register does to a complement must reach the right one.
        insertRow(company, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Sexo", "F"}, {"CASA", "A"}});
        insertRow(company, "CLIFOR2.DB",
                  {{"Filial", 1}, {"Cod_Clifor", 20}, {"Sexo", "F"}, {"CASA", "P"}, {"NOMEPAI", "PAI DA ANA"}});
        insertRow(company, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", 30}, {"Sexo", "M"}, {"CASA", "P"}});
    }
    void TearDown() override
    {
        delete clifor::FoCadastroCliFor;
        delete clifor::DMClifor;
        shell::setPasswordPrompt(nullptr);
        // Whatever the scripted dialogs recorded as a failure during the test fails it here,
        // joined one per line.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        shell::loginContext().reset();
        common::ResetParameters();
    }

    // Parameters are written for branch 1 and numbered 1, 2, 3 and so on by the `parameters`
    // counter, so repeated calls never share a CodParametro.
    void setParameter(const QString& name, const QVariant& text, bool flag)
    {
        insertRow(company, "ParametrosEmpresa.db",
                  {{"filial", 1}, {"CodParametro", ++parameters}, {"NomeParametro", name},
                   {"ValorStr", text}, {"ValorBoolean", flag}});
    }
    // The row stores the hash from hashAccessPassword, never `senha` itself.
    void setAccessPassword(int code, const QString& senha)
    {
        insertRow(company, "Acesso.db", {{"Codigo", code}, {"Conteudo", common::hashAccessPassword(senha)},
                                         {"Descricao", "codigo"}, {"Inf_Usuario", "N"}});
    }

    // The window comes from AbreCadastroCliFor. It is sized to 1024x768, and pending events are
    // processed so it is laid out before the test touches its widgets.
    TFoCadastroCliFor* open()
    {
        TFoCadastroCliFor* w = clifor::AbreCadastroCliFor();
        w->resize(1024, 768);
        QApplication::processEvents();
        return w;
    }

    // Codes the list shows, top to bottom.
    static QList<int> listed(TFoCadastroCliFor* w)
    {
        QList<int> out;
        store::GridModel& m = w->listModel();
        // Fetches every remaining batch first; otherwise rowCount would cover only the rows
        // fetched so far.
        while (m.canFetchMore({}))
            m.fetchMore({});
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.fieldValue(r, "Cod_Clifor").toInt();
        return out;
    }
    static QStringList visibleTabs(TFoCadastroCliFor* w)
    {
        QStringList out;
        for (int i = 0; i < w->PageControl1->count(); ++i) {
            if (w->PageControl1->isTabVisible(i))
                out << w->PageControl1->tabText(i);
        }
        return out;
    }
    // Searches only the rows already fetched, with no fetchMore. A code not found is recorded as a
    // test failure and the current row stays unchanged.
    static void select(TFoCadastroCliFor* w, int code)
    {
        store::GridModel& m = w->listModel();
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.fieldValue(r, "Cod_Clifor").toInt() == code) {
                w->DBGrid1->setCurrentIndex(m.index(r, 0));
                return;
            }
        }
        ADD_FAILURE() << "code not listed: " << code;
    }
    // The month's activity log: window, action and text of each entry.
    QList<QVariantMap> logRows()
    {
        QList<QVariantMap> rows;
        // The table is the current month's log name cut at the first dot, so a name like "X.DB"
        // becomes "X". Rows come back in AutoInc order.
        store::Query q(company, "SELECT Janela, Acao, Log FROM " +
                                    common::activityLogTableName(QDate::currentDate()).section('.', 0, 0) +
                                    " ORDER BY AutoInc");
        for (q.exec(); !q.eof(); q.next())
            rows << QVariantMap{{"Janela", q.value("Janela")}, {"Acao", q.value("Acao")}, {"Log", q.value("Log")}};
        return rows;
    }
    // Looks only in branch 1; true when at least one row matches.
    bool exists(const QString& table, int code)
    {
        store::Query q(company, "SELECT Cod_Clifor FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return !q.eof();
    }
    int lastClientCode()
    {
        // Reads branch 1's UltCod_Cli right after exec, so it relies on that row existing, as
        // SetUp inserts it.
        store::Query q(company, "SELECT UltCod_Cli FROM Limitcod WHERE Filial = 1");
        q.exec();
        return q.value("UltCod_Cli").toInt();
    }

    desktop::ScriptedDialogs dialogs;
    ScriptedPassword password;
    int parameters = 0;
};

}  // namespace registerwindow
