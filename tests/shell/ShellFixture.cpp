/*
 * Builds and tears down the environment of the shell tests. The constructor registers the
 * program's tables, resets the login context, program arguments and parameters, and points the
 * ZELVAR alias at its configured path. The destructor destroys the startup objects and window
 * openers, flushes deferred deletes and resets the same state again. writeCatalogue and
 * writeBranches put the suite catalogue and a company's branch tables on disk, and settle pumps
 * what the windows posted.
 */
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/Parameters.h"
#include "demo/RowWriter.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/MenuVocalis.h"
#include "program/Program.h"
#include "shell/ui/SenhaEmpresa.h"
#include "store/Database.h"

namespace shelltest {

ShellTest::ShellTest()
{
    program::registerAllTables();
    shell::loginContext().reset();
    shell::setProgramArguments({});
    common::ResetParameters();
    store::Aliases::set("ZELVAR", desktop::Paths::aliasPath("ZELVAR"));
}

ShellTest::~ShellTest()
{
    program::destroyStartupObjects();
    shell::TfoMenuVocalis::clearOpeners();
    // Windows released through deleteLater are destroyed only when their DeferredDelete events are
    // delivered, which this forces before the shared state below is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    common::ResetParameters();
    shell::loginContext().reset();
    shell::setProgramArguments({});
}

std::shared_ptr<store::Database> ShellTest::writeCatalogue(const QList<Company>& companies)
{
    QDir().mkpath(desktop::Paths::suiteDir());
    auto db = store::Database::open(desktop::Paths::suiteDir());
    db->createTable(shell::empresaTable());
    QList<QVariantMap> rows;
    for (const Company& c : companies)
        rows << QVariantMap{{"Codigo", c.codigo}, {"Nome", c.nome}, {"Diretorio", c.diretorio}, {"Grupo", c.grupo}};
    demo::writeRows(db, "Empresa", rows);
    // Rows are written before the upgrade, as the suite writes them. LOJA is set only afterwards,
    // and only for companies whose loja is not -1, so every other row keeps what the upgrade gave
    // it.
    shell::upgradeCatalogue(*db);
    for (const Company& c : companies)
        if (c.loja >= 0)
            db->execute("UPDATE Empresa SET LOJA = :l WHERE Codigo = :c", {{"l", c.loja}, {"c", c.codigo}});
    return db;
}

QString ShellTest::writeBranches(const QString& diretorio, const QList<Branch>& branches)
{
    const QString dir = shell::companyDataDir(diretorio);
    QDir().mkpath(dir);
    auto db = store::Database::open(dir);
    // Tables created by name rely on the definitions registered in the constructor.
    for (const char* t : {"Filial", "Acesso", "CRECFG", "Escricfg"})
        db->createTable(t);
    QList<QVariantMap> rows;
    for (const Branch& b : branches)
        rows << QVariantMap{{"Filial", b.filial}, {"NOME", b.nome}, {"FATMODNF", b.fatModNf}, {"TermServ", b.termServ}};
    // Only Filial gets rows; the other three tables stay empty.
    demo::writeRows(db, "Filial", rows);
    return dir;
}

void ShellTest::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from this helper only, so a failed open leaves the file
    // unwritten while the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void ShellTest::settle()
{
    // Five rounds also run work posted by the previous round; anything posted more than five
    // levels deep stays queued.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace shelltest
