// The shared checks before a delete and the copy of a record into another company.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "common/CopyToCompany.h"
#include "common/Lookups.h"
#include "common/SuiteTables.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Snapshot.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Posts a single row. QVariantMap iterates in key order, so the fields are set alphabetically
// rather than in the order written.
void insertRow(const std::shared_ptr<store::Database>& db, const QString& table, const QVariantMap& values)
{
    store::Table t(db, table);
    t.open();
    t.insert();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

TEST(UsageChecks, AnAddressInUseByAnInvoiceOfTheClientBlocksItsDelete)
{
    testsupport::TempHome home;
    // Registers the suite's table definitions so that Notas3 can be created by name alone.
    common::registerSuiteModuleTables();
    auto db = store::Database::open(home.file("dados"));
    db->createTable(QStringLiteral("Notas3"));
    int number = 0;
    // Four invoices, numbered 1 to 4 with entry dates 1 to 4 April: client 10 twice to address 2
    // and once to address 3, and client 11 once to address 2.
    for (const auto& [client, address] : QList<std::pair<int, int>>{{10, 2}, {10, 2}, {10, 3}, {11, 2}})
        insertRow(db, "Notas3", {{"Filial", 1}, {"Num_Nota", ++number}, {"Tipo_Nota", 1}, {"cod_clifor", client},
                                 {"Dt_Entrada", QDate(2024, 4, number)}, {"CodEnderecoDestNFe", address}});

    desktop::ScriptedDialogs dialogs;
    // Client 10 uses address 2 on two invoices, hence the count of 2 in the message.
    dialogs.expectMessage(QStringLiteral("Uma ou mais ocorrências impedem que o endereço seja excluido : \n\n"
                                         "Encontrada(s) 2 ocorrência(s) para este endereço em notas fiscais..."));
    // EnderecoEmUso returns false when the address is in use and true when it may be deleted.
    EXPECT_FALSE(common::EnderecoEmUso(db, 10, 2));
    // Another client's invoices to an address of the same number do not count.
    EXPECT_TRUE(common::EnderecoEmUso(db, 11, 3));
    // Client 12 has no invoices at all.
    EXPECT_TRUE(common::EnderecoEmUso(db, 12, 2));
    EXPECT_TRUE(dialogs.allUsed());
}

TEST(UsageChecks, AnActivityNamedByAClientBlocksItsDelete)
{
    testsupport::TempHome home;
    auto db = store::Database::open(home.file("dados"));
    store::TableDef def;
    def.fileName = QStringLiteral("CLIFOR.DB");
    def.fields = {{"Filial", store::FieldType::Int16}, {"Cod_Clifor", store::FieldType::Int32},
                  {"Cod_RamoAtiv", store::FieldType::Int16}, {"Cod_RamoAtiv2", store::FieldType::Int16},
                  {"Cod_RamoAtiv3", store::FieldType::Int16}};
    def.primaryKey = {"Filial", "Cod_Clifor"};
    db->createTable(def);
    // Client 1 names activity 4 in two of its three activity columns.
    insertRow(db, "CLIFOR", {{"Filial", 1}, {"Cod_Clifor", 1}, {"Cod_RamoAtiv", 4}, {"Cod_RamoAtiv3", 4}});
    desktop::ScriptedDialogs dialogs;
    // The message counts 1 for that single client even though two of its columns hold the code.
    dialogs.expectMessage(QStringLiteral("Uma ou mais ocorrências impedem que o Ramo de Atividade seja excluido : \n\n"
                                         "Encontrada(s) 1 ocorrencia(s) do RAMO DE ATIVIDADE selecionado clientes e "
                                         "fornecedores..."));
    EXPECT_FALSE(common::RamoEmUso(db, 4));
    // No client names activity 5.
    EXPECT_TRUE(common::RamoEmUso(db, 5));
    EXPECT_TRUE(dialogs.allUsed());
}

// Two companies of the catalogue, each with its data directory, and a table of
// addresses numbered per database, found by branch, client, date and nickname.
class CopyToCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears any destination remembered by an earlier test, so the first copy shows the
        // company list.
        common::forgetDestination();
        QDir().mkpath(desktop::Paths::suiteDir());
        auto catalogue = store::Database::open(desktop::Paths::suiteDir());
        catalogue->createTable(shell::empresaTable());
        // The catalogue lists companies 1 and 2, each with its own data directory.
        insertRow(catalogue, "Empresa", {{"Codigo", 1}, {"Nome", "MATRIZ"}, {"Diretorio", "DADOS\\EMP01"}});
        insertRow(catalogue, "Empresa", {{"Codigo", 2}, {"Nome", "LOJA"}, {"Diretorio", "DADOS\\EMP02"}});
        store::TableDef def;
        def.fileName = QStringLiteral("EnderecoCopia.DB");
        def.fields = {{"Filial", store::FieldType::Int16},      {"Cod_Clifor", store::FieldType::Int32},
                      {"Desde", store::FieldType::Date},        {"Apelido", store::FieldType::Text, 10},
                      {"Numero", store::FieldType::AutoInc},    {"Endereco", store::FieldType::Text, 40}};
        def.primaryKey = {"Filial", "Cod_Clifor", "Numero"};
        // The definition is registered globally and created in each company's directory. Numero is
        // AutoInc, so each database numbers its own rows.
        store::SchemaRegistry::global().add(def);
        for (const char* dir : {"DADOS\\EMP01", "DADOS\\EMP02"}) {
            QDir().mkpath(shell::companyDataDir(dir));
            store::Database::open(shell::companyDataDir(dir))->createTable(def);
        }
        here = store::Database::open(shell::companyDataDir("DADOS\\EMP01"));
        there = store::Database::open(shell::companyDataDir("DADOS\\EMP02"));
        // The destination numbers its own rows: its counter is ahead of ours.
        insertRow(there, kTable, {{"Filial", 9}, {"Cod_Clifor", 9}, {"Desde", QDate(2020, 1, 1)}, {"Apelido", "X"},
                                  {"Endereco", "OUTRO"}});
        // The two branch 9 rows take numbers 1 and 2 in the destination, so the next row copied in
        // gets 3.
        insertRow(there, kTable, {{"Filial", 9}, {"Cod_Clifor", 9}, {"Desde", QDate(2020, 1, 2)}, {"Apelido", "Y"},
                                  {"Endereco", "OUTRO"}});
        // Our two rows of client 7 take numbers 1 and 2 here and share branch, client and date.
        // Only the nickname, OBRA or none, tells them apart.
        insertRow(here, kTable, {{"Filial", 1}, {"Cod_Clifor", 7}, {"Desde", QDate(2024, 2, 29)}, {"Apelido", "OBRA"},
                                 {"Endereco", "RUA DAS FLORES, 10"}});
        insertRow(here, kTable, {{"Filial", 1}, {"Cod_Clifor", 7}, {"Desde", QDate(2024, 2, 29)},
                                 {"Endereco", "SEM APELIDO"}});
    }

    // The key's values after the branch and client: the number (ours; the destination
    // numbers its own), the date and the nickname.
    void copy(const QString& values, bool forget = false, bool askAgain = false)
    {
        // The key names come first, then the pipe-separated values in the same order. The picker
        // records the company it was shown with (0 for none) and returns answer, the chosen
        // destination or none.
        common::CopiaParaEmpresa(here, QStringLiteral("Filial|Cod_Clifor|Numero|Desde|Apelido"), values, kTable, forget,
                                 askAgain, [this](std::optional<int> current) {
                                     picks << current.value_or(0);
                                     return answer;
                                 });
    }

    // The destination's rows of client 7, joined by ";".
    std::string rowsThere()
    {
        store::Table t(there, kTable);
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            if (t.value("Cod_Clifor").toInt() == 7)
                rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(t.value("Cod_Clifor").toInt())
                        .arg(t.value("Apelido").toString(), t.value("Endereco").toString())
                        .arg(t.value("Numero").toInt())
                        .arg(t.value("Desde").toDate().toString("dd/MM/yyyy"));
        return rows.join(';').toStdString();
    }

    static constexpr const char* kTable = "EnderecoCopia.DB";
    testsupport::TempHome home;
    std::shared_ptr<store::Database> here, there;
    // 2 picks the company LOJA, whose database is there.
    std::optional<int> answer = 2;
    QList<int> picks;  // the company each showing of the list started from (0: none)
    desktop::ScriptedDialogs dialogs;
};

TEST_F(CopyToCompany, CopiesOnceThenAsksBeforeUpdatingAndRemembersTheCompany)
{
    // First copy: no company is remembered, so the list starts from 0. Answer 2 is remembered, and
    // the row arrives as number 3 rather than our 1.
    copy("1|7|1|29/02/2024|OBRA");
    EXPECT_EQ(picks, QList<int>{0});
    EXPECT_EQ(common::rememberedDestination(), 2);
    EXPECT_EQ(rowsThere(), "7|OBRA|RUA DAS FLORES, 10|3|29/02/2024");

    // The second copy goes to the remembered company without the list, and asks.
    store::Table t(here, kTable);
    t.open();
    t.first();
    // The address is changed here so that an update becomes visible in the destination.
    t.edit();
    t.setValue("Endereco", "AVENIDA BRASIL, 200");
    t.post();
    dialogs.expectDlg(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                      MsgKind::Confirmation, Answer::No);
    // The remembered company is used without showing the list, and answering No leaves the
    // destination's row unchanged.
    copy("1|7|1|29/02/2024|OBRA");
    EXPECT_EQ(rowsThere(), "7|OBRA|RUA DAS FLORES, 10|3|29/02/2024");
    dialogs.expectDlg(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                      MsgKind::Confirmation, Answer::Yes);
    // Yes overwrites the address but keeps the destination's number 3. picks shows that the list
    // still appeared only once.
    copy("1|7|1|29/02/2024|OBRA");
    EXPECT_EQ(picks, QList<int>{0});
    EXPECT_EQ(rowsThere(), "7|OBRA|AVENIDA BRASIL, 200|3|29/02/2024");
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CopyToCompany, AnEmptyTextKeyFindsTheRowWhoseColumnIsEmpty)
{
    // The empty last value matches the row with no nickname, which also arrives as number 3.
    copy("1|7|1|29/02/2024|");
    EXPECT_EQ(rowsThere(), "7||SEM APELIDO|3|29/02/2024");
}

TEST_F(CopyToCompany, AskingAgainOrForgettingShowsTheListFromTheRightCompany)
{
    copy("1|7|1|29/02/2024|OBRA");
    answer = 1;  // the same company: the row is there already
    dialogs.expectDlg(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                      MsgKind::Confirmation, Answer::No);
    // askAgain shows the list again, starting from the remembered 2. Picking 1 finds the row in
    // our own database and asks, and 1 becomes the remembered company.
    copy("1|7|1|29/02/2024|OBRA", false, true);
    EXPECT_EQ(picks, (QList<int>{0, 2}));
    EXPECT_EQ(common::rememberedDestination(), 1);
    answer = std::nullopt;
    dialogs.expectDlg(QStringLiteral("Você deve selecionar ao menos um registro !"), MsgKind::Information, Answer::Ok);
    // forget drops the remembered company, so the list starts from 0. Answering none gets the
    // must-select message, and nothing stays remembered.
    copy("1|7|1|29/02/2024|OBRA", true, false);
    EXPECT_EQ(picks, (QList<int>{0, 2, 0}));
    EXPECT_FALSE(common::rememberedDestination());
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CopyToCompany, ACompanyMissingFromTheCatalogueOrAKeyThatIsNoDateCopiesNothing)
{
    // Company 5 is not in the catalogue.
    answer = 5;
    dialogs.expectMessage(QStringLiteral("Erro ao selecionar empresa de destino!!!"));
    copy("1|7|1|29/02/2024|OBRA");
    answer = 2;
    dialogs.expectDlg(QString(), MsgKind::Error, Answer::Ok);
    // 31/02/2024 is not a valid date. The Error dialog names the bad value, and nothing reaches
    // the destination.
    copy("1|7|1|31/02/2024|OBRA", true);
    EXPECT_EQ(rowsThere(), "");
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().last().text.contains("31/02/2024")) << dialogs.shown().last().text.toStdString();
}

// A company of the catalogue whose data directory is not there: opening the store on it
// would make it, with a database, the table and the row.
TEST_F(CopyToCompany, ACompanyWhoseDirectoryIsMissingIsToldAndGetsNothing)
{
    auto catalogue = store::Database::open(desktop::Paths::suiteDir());
    // Company 3 is in the catalogue, but its data directory was never created.
    insertRow(catalogue, "Empresa", {{"Codigo", 3}, {"Nome", "FECHADA"}, {"Diretorio", "DADOS\\EMP03"}});
    const QString missing = shell::companyDataDir("DADOS\\EMP03");
    answer = 3;
    dialogs.expectDlg(QStringLiteral("Erro ao copiar o registro para a empresa de destino : "
                                     "Pasta de dados da empresa não encontrada: ") +
                          missing,
                      MsgKind::Error, Answer::Ok);
    // The copy reports the missing folder. Afterwards neither the directory nor any schema under
    // it exists.
    copy("1|7|1|29/02/2024|OBRA");
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(store::serverSchemasUnder(missing).isEmpty());
    EXPECT_EQ(rowsThere(), "") << "the other company is left alone";
}

}  // namespace
