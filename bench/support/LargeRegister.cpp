/*
 * Builds or reuses a benchmark installation whose first company holds many clients. largeRegister
 * points the program's paths at a folder and registers every table set the demo writes. It creates
 * the demo installation when the company catalogue is missing or empty, then opens the first
 * company's database and tops its CLIFOR table up to the requested count. benchHome picks that
 * folder from an environment variable, and scalar reads the single number a count query gives.
 */
#include "support/LargeRegister.h"

#include <QElapsedTimer>
#include <cstdio>

#include "clifor/Tables.h"
#include "common/ActivityLog.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "common/SuiteTables.h"
#include "contacts/ContactTables.h"
#include "contacts/EquipmentTables.h"
#include "contacts/SideTables.h"
#include "consult/ClientSearch.h"
#include "demo/Demo.h"
#include "desktop/Paths.h"
#include "shell/AccessLog.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"

namespace benchsupport {

QString benchHome(const char* envVar, const QString& defaultDir)
{
    const QString env = qEnvironmentVariable(envVar);
    // An empty variable counts as unset, so a variable that is set but empty also gives
    // defaultDir.
    return env.isEmpty() ? defaultDir : env;
}

qint64 scalar(const std::shared_ptr<store::Database>& db, const QString& sql)
{
    store::Query q(db, sql);
    q.exec();
    // Only column 0 of the row the query stands on after exec is read and converted to a 64-bit
    // integer.
    return q.value(0).toLongLong();
}

std::shared_ptr<store::Database> largeRegister(const QString& home, qint64 clients)
{
    desktop::Paths::setHome(home);
    shell::registerBranchTables();
    common::registerParametersTable();
    common::registerActivityLogTables();
    common::registerPermissionTables();
    common::registerSuiteModuleTables();  // the demo writes the other modules' tables too
    shell::registerAccessLogTables();
    clifor::registerTables();
    contacts::registerContactTables();
    contacts::registerEquipmentTables();
    contacts::registerSideRegisterTables();
    // The catalogue is read here to decide whether the demo must be written, and again below, so a
    // freshly created installation is seen.
    if (!shell::catalogueExists() || shell::readCatalogue(*shell::catalogueDatabase()).isEmpty())
        demo::createInstallation();
    const QList<shell::CompanyRow> companies = shell::readCatalogue(*shell::catalogueDatabase());
    // Only the first company of the catalogue is used; its folder name gives the data directory
    // that is opened.
    auto db = store::Database::open(shell::companyDataDir(companies.first().diretorio));
    const qint64 have = scalar(db, "SELECT count(*) FROM CLIFOR");
    // Only the shortfall is written: with 1000 clients asked and 400 present,
    // buildClientRegister(600) runs; with as many or more already present, nothing is written and
    // the existing register is reused.
    if (have < clients) {
        std::fprintf(stderr, "Writing %lld clients into %s (once)...\n", clients - have, qPrintable(home));
        QElapsedTimer timer;
        timer.start();
        demo::buildClientRegister(clients - have);
        std::fprintf(stderr, "Written in %.1f s\n", timer.elapsed() / 1000.0);
    }
    return db;
}

}  // namespace benchsupport
