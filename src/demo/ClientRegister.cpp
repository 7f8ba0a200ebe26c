/*
 * Appends a requested number of generated clients to the CLIFOR and CLIFOR2 tables of the first
 * company in the catalogue. Each new code continues from the highest code already stored for the
 * branch. When codes pass kHighestCode, numbering moves on to the next branch. All rows are
 * buffered by one RowWriter per table and go in a single transaction, committed only after both
 * writers flush. The generator has a fixed seed, so the same call on the same starting data draws
 * the same rows.
 */
#include <QDate>
#include <stdexcept>

#include "demo/Demo.h"
#include "demo/RowWriter.h"
#include "demo/SampleData.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace demo {

namespace {

// Highest client code a branch may hold. The next code past it makes buildClientRegister flush and
// continue in the next branch.
constexpr int kHighestCode = 999999;

// Highest Cod_Clifor stored for one branch. A branch with no rows gives 0, so its first appended
// code is 1.
int highestCode(const std::shared_ptr<store::Database>& db, int filial)
{
    store::Query q(db, "SELECT MAX(Cod_Clifor) FROM CLIFOR WHERE Filial = :filial");
    q.bind(":filial", filial);
    q.exec();
    return q.eof() ? 0 : q.value(0).toInt();
}

// The kind of register a code falls in with the demo's intervals; the last interval
// holding it wins, codes beyond them all count as clients.
int kindOf(int code)
{
    // Codes between the intervals fall through to kind 1. For example, 30500 lies above 29999 and
    // below 31000, so it counts as a client.
    if (code >= 60000 && code <= 69999)
        return 6;
    if (code >= 51000 && code <= 51099)
        return 5;
    if (code >= 50000 && code <= 50999)
        return 4;
    if (code >= 40000 && code <= 49999)
        return 3;
    if (code >= 31000 && code <= 31999)
        return 2;
    return 1;
}

}  // namespace

// Throws before touching any company data when the catalogue is empty. It always returns count,
// since every iteration writes exactly one row to each table.
qint64 buildClientRegister(qint64 count)
{
    const QList<shell::CompanyRow> companies = shell::readCatalogue(*shell::catalogueDatabase());
    if (companies.isEmpty())
        throw std::runtime_error("the company catalogue is empty: create the demo installation first");
    auto db = store::Database::open(shell::companyDataDir(companies.first().diretorio));
    db->createTable(QStringLiteral("CLIFOR"));
    db->createTable(QStringLiteral("CLIFOR2"));

    const QStringList cliforColumns{"Filial",     "Cod_Clifor", "Sistema",  "NOME",      "FANTASIA",  "CIDADE",
                                    "ESTADO",     "COD_CEPEND", "ENDERECO", "BAIRRO",    "NUMERO",    "NUM_COB",
                                    "NUM_ENT",    "DDDFone1",   "TELEFONE1", "CGC",      "INSC_EST",  "DATA_CAD",
                                    "LIMITCRED",  "Cod_Vend1",  "Tipo",     "E_Mail",    "Ativo",     "Cod_Pais",
                                    "CodMunicipio", "ConsumidorFinal", "Web_Factoring", "ICM"};
    const QStringList clifor2Columns{"Filial", "Cod_Clifor", "Sexo", "CASA"};

    Sample sample(7u);
    store::Transaction tx(db);
    RowWriter clifor(db, "CLIFOR", cliforColumns, RowWriter::rowsFor(cliforColumns));
    RowWriter clifor2(db, "CLIFOR2", clifor2Columns, RowWriter::rowsFor(clifor2Columns));
    int filial = 1;
    int code = highestCode(db, filial);
    for (qint64 i = 0; i < count; ++i) {
        // The first iteration turns the stored highest code into highest + 1. On a rollover, the
        // code is set straight to the next branch's highest + 1 and is not incremented again in
        // that pass. The rows buffered so far are written out before that branch's highest code is
        // read.
        if (++code > kHighestCode) {
            clifor.flush();
            clifor2.flush();
            ++filial;
            code = highestCode(db, filial) + 1;
        }
        const City& city = sample.pick(cities());
        const bool person = sample.chance(40);
        bool female = false;
        QString trade;
        const QString name = person ? sample.personName(&female) : sample.firmName(&trade);
        // The kind follows the code, not the loop. If branch 1 already ends at 30999, the next
        // appended code is 31000, which kindOf files as 2, so that row gets Sistema "1" and Tipo
        // 2.
        const int kind = kindOf(code);
        const int number = sample.number(1, 4999);
        clifor.write(QVariantList{filial,
                                  code,
                                  kind == 1 ? "0" : "1",
                                  name.toUpper(),
                                  (person ? name : trade).toUpper(),
                                  QString::fromUtf8(city.nome).toUpper(),
                                  city.uf,
                                  city.cep,
                                  sample.street(),
                                  sample.district(),
                                  number,
                                  0,
                                  0,
                                  city.ddd,
                                  sample.phone(),
                                  person ? sample.cpf() : sample.cnpj(),
                                  person ? QString() : sample.stateRegistration(),
                                  sample.dateBetween(QDate(2010, 1, 1), QDate(2024, 5, 2)),
                                  sample.number(5, 200) * 100.0,
                                  sample.number(1, 4),
                                  kind,
                                  QString("cliente%1@exemplo.com.br").arg(code),
                                  !sample.chance(10),
                                  "1058",
                                  city.ibge,
                                  person ? "S" : "N",
                                  "N",
                                  0.0});
        clifor2.write(QVariantList{filial, code, female ? "F" : "M", "P"});
    }
    clifor.flush();
    clifor2.flush();
    tx.commit();
    return count;
}

}  // namespace demo
