// Where the listings read their rows: the client register where the register itself reads
// it (the main company's directory for installation 172), and a company that never
// created the equipment tables.

#include "ContactReportsFixture.h"

#include <QPushButton>
#include <QTest>
#include <functional>

#include "contacts/EquipmentTables.h"
#include "reports/FichaCliente.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "reports/ui/RelPorEquipamento.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Client 10 of salesperson CARLOS, with a person, a contact and an equipment unit in the
// open company; the register row of client 10 differs between the open company's CLIFOR
// and the main company's.
class ReportSources : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        contacts::createEquipmentTables(*company);
        addVendedor(3, "CARLOS");
        insertClient(company, 1, 10, "CLIENTE DA EMPRESA", {{"Cod_Vend1", 3}, {"TELEFONE1", "5111"}});
        insertClient(matriz, 1, 10, "CLIENTE DA MATRIZ", {{"Cod_Vend1", 3}, {"TELEFONE1", "5122"}});
        addPerson(10, 1, {.nome = "JOSE", .aniversario = "0503"});
        addContact({.client = 10, .numero = 1, .vendedor = 3, .data = day(2), .pessoa = 1});
        insertRow(company, "EquiTipo.db", {{"Codigo", 1}, {"Descricao", "PARAFUSO"}});
        insertRow(company, "EquiMarc.db", {{"Codigo", 1}, {"Descricao", "ATLAS"}});
        insertRow(company, "EquiMode.db", {{"Codigo", 1}, {"Descricao", "GA30"}});
        insertRow(company, "Equipto2.db",
                  {{"Filial", 1}, {"Cod_Equip", 1}, {"Descricao", "COMPRESSOR"}, {"Cod_Tipo", 1}, {"Cod_Marca", 1},
                   {"Cod_Modelo", 1}});
        insertRow(company, "EquipCli.db", {{"Filial", 1}, {"Cod_CliFor", 10}, {"Seq_Equip", 1}, {"Cod_Equip", 1}});
        shell::loginContext().DirMatriz = "MATRIZ";
        shell::loginContext().QtdEmpresas = 2;
    }
};

TEST_F(ReportSources, EachListingReadsTheClientWhereTheRegisterKeepsIt)
{
    using Reader = std::function<QStringList()>;
    const QList<std::pair<const char*, Reader>> readers{
        {"contatos por vendedor",
         [] {
             QStringList out;
             for (const auto& r : reports::readContatosPorVendedor(1, 0, 0, 999999, day(1), day(31)))
                 out << r.nomeCli + " " + r.foneCli;
             return out;
         }},
        {"aniversarios por vendedor",
         [] {
             QStringList out;
             for (const auto& r : reports::readAniversariosPorVendedor(1, 0, 0, 999999))
                 out << r.nomeCli;
             return out;
         }},
        {"ficha de cliente",
         [] {
             QStringList out;
             for (const auto& r : reports::readFichasCliente(1, 0, false))
                 out << r.nome + " " + r.telefone;
             return out;
         }},
        {"clientes por equipamento",
         [] {
             QStringList out;
             for (const auto& r : reports::readClientesPorEquipamento(reports::PorEquipamentoFiltro{}))
                 out << r.nome + " " + r.telefone;
             return out;
         }},
    };
    struct Case {
        int fatModNf;
        const char* client;  // the name every listing shows
    };
    for (const Case& c : {Case{0, "CLIENTE DA EMPRESA"}, Case{172, "CLIENTE DA MATRIZ"}}) {
        shell::loginContext().FatModNf = c.fatModNf;
        for (const auto& [name, read] : readers) {
            SCOPED_TRACE(std::string(name) + ", installation " + std::to_string(c.fatModNf));
            const QStringList rows = read();
            ASSERT_EQ(rows.size(), 1);
            EXPECT_TRUE(rows.first().startsWith(c.client)) << rows.first().toStdString();
        }
    }
    // The main company's directory is let go after each reading: its tables stay usable.
    shell::loginContext().FatModNf = 172;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(reports::readFichasCliente(1, 0, false).size(), 1);
    insertClient(matriz, 1, 11, "OUTRO DA MATRIZ", {{"Cod_Vend1", 3}});
    EXPECT_EQ(reports::readFichasCliente(1, 0, false).size(), 2);
}

// A company that never used the equipment windows has none of their tables.
class NoEquipmentTables : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        addVendedor(3, "CARLOS");
    }
    void TearDown() override
    {
        delete reports::foRelClientesPorEquipamento;
        ContactReports::TearDown();
    }
};

TEST_F(NoEquipmentTables, TheWindowSaysOnceThatThereIsNothingToList)
{
    ASSERT_FALSE(reports::equipmentTablesExist());
    dialogs.expectDlg(reports::kSemEquipamentos, MsgKind::Information, Answer::Ok);
    reports::openRelClientesPorEquipamento();
    reports::TfoRelClientesPorEquipamento* w = reports::foRelClientesPorEquipamento;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1);
    const auto entries = testsupport::comboEntries;
    EXPECT_EQ(entries(w->CbVendedor), QStringList({"000000-TODOS", "000003-CARLOS"}));
    EXPECT_EQ(entries(w->CbEquipamento), QStringList{"0000-TODOS"});
    EXPECT_EQ(entries(w->CbTipo), QStringList{"0000-TODOS"});
    EXPECT_EQ(entries(w->CbMarca), QStringList{"0000-TODAS"});
    EXPECT_EQ(entries(w->CbModelo), QStringList{"0000-TODOS"});

    // "Imprimir" says it again, without the print dialog, and prints nothing.
    dialogs.expectDlg(reports::kSemEquipamentos, MsgKind::Information, Answer::Ok);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(outputWritten());

    // The tables created later are listed at the next showing, without a word.
    contacts::createEquipmentTables(*company);
    insertRow(company, "EquiTipo.db", {{"Codigo", 1}, {"Descricao", "PARAFUSO"}});
    w->hide();
    reports::openRelClientesPorEquipamento();
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(entries(w->CbTipo), QStringList({"0000-TODOS", "0001-PARAFUSO"}));
}

}  // namespace
