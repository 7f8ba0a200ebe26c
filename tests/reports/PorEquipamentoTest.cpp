#include "ContactReportsFixture.h"

#include <QPushButton>
#include <QTest>

#include "contacts/EquipmentTables.h"
#include "reports/PorEquipamento.h"
#include "reports/ui/RelPorEquipamento.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using reports::PorEquipamentoFiltro;

// A small catalogue: two types, two brands, three models, and four equipment entries, two
// of them of one description ("COMPRESSOR") and differing only in brand and model, one
// whose type does not exist.
class PorEquipamento : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        contacts::createEquipmentTables(*company);
        addVendedor(3, "CARLOS");
        addVendedor(4, "ANA");
        addCatalogue("EquiTipo.db", 1, "PARAFUSO");
        addCatalogue("EquiTipo.db", 2, "PISTAO");
        addCatalogue("EquiMarc.db", 1, "ATLAS");
        addCatalogue("EquiMarc.db", 2, "SCHULZ");
        addCatalogue("EquiMode.db", 1, "GA30");
        addCatalogue("EquiMode.db", 2, "MSV20");
        addCatalogue("EquiMode.db", 3, "GA11");
        addEquipment(1, "COMPRESSOR", 1, 1, 1);
        addEquipment(2, "COMPRESSOR", 1, 2, 2);
        addEquipment(3, "SECADOR", 2, 1, 3);
        addEquipment(4, "SEM TIPO", 9, 1, 1);
    }
    void TearDown() override
    {
        delete reports::foRelClientesPorEquipamento;
        ContactReports::TearDown();
    }

    void addCatalogue(const char* table, int code, const QString& descricao)
    {
        insertRow(company, table, {{"Codigo", code}, {"Descricao", descricao}});
    }
    void addEquipment(int code, const QString& descricao, int tipo, int marca, int modelo, int filial = 1)
    {
        insertRow(company, "Equipto2.db",
                  {{"Filial", filial}, {"Cod_Equip", code}, {"Descricao", descricao}, {"Cod_Tipo", tipo},
                   {"Cod_Marca", marca}, {"Cod_Modelo", modelo}});
    }
    void addOwner(int code, const QString& nome, const QString& cidade, int vendedor)
    {
        QVariantMap extra{{"CIDADE", cidade}, {"TELEFONE1", QString("51333%1").arg(code, 5, 10, QChar('0'))}};
        if (vendedor)
            extra.insert("Cod_Vend1", vendedor);
        insertClient(company, 1, code, nome, extra);
    }
    void addUnit(int client, int seq, int equip, int filial = 1)
    {
        insertRow(company, "EquipCli.db", {{"Filial", filial}, {"Cod_CliFor", client}, {"Seq_Equip", seq}, {"Cod_Equip", equip}});
    }

    // Two salespeople's clients, with the units that are left out: a client without a
    // salesperson, a client whose salesperson has no row, an equipment without its type
    // and a unit of another branch.
    void addOwners()
    {
        addOwner(10, "ZETA COMERCIO", "PORTO ALEGRE", 3);
        addOwner(20, "ALFA LTDA", "CANOAS", 3);
        addOwner(30, "BETA SA", "GRAVATAI", 4);
        addOwner(40, "SEM VENDEDOR", "CANOAS", 0);
        addOwner(50, "VENDEDOR APAGADO", "CANOAS", 9);
        addUnit(10, 1, 1);
        addUnit(10, 2, 1);  // the same equipment twice: listed twice under one heading
        addUnit(10, 3, 3);
        addUnit(20, 1, 2);  // under the same equipment and type, another brand
        addUnit(20, 2, 1);
        addUnit(20, 3, 4);
        addUnit(30, 1, 3);
        addUnit(30, 2, 1);
        addUnit(40, 1, 1);
        addUnit(50, 1, 1);
        addUnit(10, 1, 1, 2);
    }

    // "salesperson/equipment/brand/model:client" for each unit the filter lists.
    static QStringList listed(const PorEquipamentoFiltro& f)
    {
        QStringList out;
        for (const reports::ClienteEquipamento& r : reports::readClientesPorEquipamento(f))
            out << QString("%1/%2/%3/%4:%5").arg(r.nomeVende, r.nomeEquip, r.nomeMarca, r.nomeModelo, r.nome);
        return out;
    }
};

// Every unit of branch 1, in one run of pages: a new salesperson heads a new group on the
// same page; a brand change heads only the brand and the model again.
TEST_F(PorEquipamento, WithoutFiltersEveryUnitIsListedUnderItsGroupHeadings)
{
    addOwners();
    ASSERT_TRUE(reports::printPorEquipamento(PorEquipamentoFiltro{}));
    EXPECT_EQ(output().count(contactreports::kPageStart), 1);
    expectOutput("porequipamento_todos.txt");
}

// A page break falls inside a group: the next page goes on with the client lines, without
// repeating the group headings; the headings a row brings still fit its page.
TEST_F(PorEquipamento, APageBreakDoesNotRepeatTheGroupHeadings)
{
    setPrintState(16);  // rows start up to line 10
    addOwner(10, "ZETA COMERCIO", "PORTO ALEGRE", 3);
    addOwner(20, "ALFA LTDA", "CANOAS", 3);
    addOwner(30, "BETA SA", "GRAVATAI", 3);
    addUnit(10, 1, 1);
    addUnit(20, 1, 1);
    addUnit(30, 1, 1);
    addUnit(30, 2, 2);
    addUnit(30, 3, 3);
    ASSERT_TRUE(reports::printPorEquipamento(PorEquipamentoFiltro{}));
    EXPECT_EQ(output().count(contactreports::kPageStart), 3);
    expectOutput("porequipamento_quebra.txt");
}

TEST_F(PorEquipamento, EachChosenCodeNarrowsTheListing)
{
    addOwners();
    struct Case {
        const char* name;
        PorEquipamentoFiltro filtro;
        QStringList expected;
    };
    const Case cases[] = {
        {"salesperson", {1, 4, 0, 0, 0, 0}, {"ANA/COMPRESSOR/ATLAS/GA30:BETA SA", "ANA/SECADOR/ATLAS/GA11:BETA SA"}},
        {"equipment", {1, 0, 3, 0, 0, 0}, {"ANA/SECADOR/ATLAS/GA11:BETA SA", "CARLOS/SECADOR/ATLAS/GA11:ZETA COMERCIO"}},
        {"type", {1, 0, 0, 2, 0, 0}, {"ANA/SECADOR/ATLAS/GA11:BETA SA", "CARLOS/SECADOR/ATLAS/GA11:ZETA COMERCIO"}},
        {"brand", {1, 0, 0, 0, 2, 0}, {"CARLOS/COMPRESSOR/SCHULZ/MSV20:ALFA LTDA"}},
        {"model", {1, 0, 0, 0, 0, 1},
         {"ANA/COMPRESSOR/ATLAS/GA30:BETA SA", "CARLOS/COMPRESSOR/ATLAS/GA30:ALFA LTDA",
          "CARLOS/COMPRESSOR/ATLAS/GA30:ZETA COMERCIO", "CARLOS/COMPRESSOR/ATLAS/GA30:ZETA COMERCIO"}},
        {"salesperson and brand", {1, 3, 0, 0, 1, 0},
         {"CARLOS/COMPRESSOR/ATLAS/GA30:ALFA LTDA", "CARLOS/COMPRESSOR/ATLAS/GA30:ZETA COMERCIO",
          "CARLOS/COMPRESSOR/ATLAS/GA30:ZETA COMERCIO", "CARLOS/SECADOR/ATLAS/GA11:ZETA COMERCIO"}},
        {"a code nobody has", {1, 0, 0, 0, 0, 77}, {}},
        {"another branch", {2, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(c.filtro), c.expected) << c.name;
}

// Two salespeople of one name keep their own groups: the units of one are not merged into
// the other's headings.
TEST_F(PorEquipamento, SalespeopleOfTheSameNameKeepTheirOwnGroups)
{
    addVendedor(5, "CARLOS");
    addOwner(10, "ZETA COMERCIO", "PORTO ALEGRE", 3);
    addOwner(20, "ALFA LTDA", "CANOAS", 5);
    addOwner(30, "BETA SA", "GRAVATAI", 3);
    for (int client : {10, 20, 30})
        addUnit(client, 1, 1);
    ASSERT_TRUE(reports::printPorEquipamento(PorEquipamentoFiltro{}));
    const QList<QByteArray> lines = output().split('\n');
    QStringList printed;
    for (const QByteArray& line : lines)
        if (line.contains("Vendedor...:") || line.contains(" - "))
            printed << QString::fromLatin1(line).simplified();
    EXPECT_EQ(printed, QStringList({"Vendedor...: CARLOS", "30 - BETA SA GRAVATAI 5133300030",
                                    "10 - ZETA COMERCIO PORTO ALEGRE 5133300010", "Vendedor...: CARLOS",
                                    "20 - ALFA LTDA CANOAS 5133300020"}));
}

// The first row starts a page whatever the page length, and no rows print no page.
TEST_F(PorEquipamento, TheFirstRowStartsAPageAlsoOnLongPagesAndNoRowsPrintNothing)
{
    setPrintState(120);
    addOwner(10, "ZETA COMERCIO", "PORTO ALEGRE", 3);
    addUnit(10, 1, 1);
    ASSERT_TRUE(reports::printPorEquipamento(PorEquipamentoFiltro{}));
    EXPECT_EQ(output().count(contactreports::kPageStart), 1);
    EXPECT_EQ(output().count("\r\n"), 120);
    EXPECT_TRUE(output().contains("10 -     ZETA COMERCIO"));

    QFile::remove(outputPath());
    ASSERT_TRUE(reports::printPorEquipamento(PorEquipamentoFiltro{1, 4, 0, 0, 0, 0}));
    EXPECT_EQ(output(), QByteArray());
}

TEST_F(PorEquipamento, TheListsOfferEveryCodeAfterTheirFirstEntry)
{
    addEquipment(12345, "CODIGO LARGO", 1, 1, 1);
    addEquipment(5, "DE OUTRA FILIAL", 1, 1, 1, 2);
    EXPECT_EQ(reports::equipamentoEntries(1), QStringList({"0000-TODOS", "0001-COMPRESSOR", "0002-COMPRESSOR",
                                                           "0003-SECADOR", "0004-SEM TIPO", "12345-CODIGO LARGO"}));
    EXPECT_EQ(reports::catalogueEntries(reports::Catalogo::Tipo), QStringList({"0000-TODOS", "0001-PARAFUSO", "0002-PISTAO"}));
    EXPECT_EQ(reports::catalogueEntries(reports::Catalogo::Marca), QStringList({"0000-TODAS", "0001-ATLAS", "0002-SCHULZ"}));
    EXPECT_EQ(reports::catalogueEntries(reports::Catalogo::Modelo),
              QStringList({"0000-TODOS", "0001-GA30", "0002-MSV20", "0003-GA11"}));
}

// Each entry's code is its first six (salesperson) or four characters; a code wider than
// that keeps every digit before the "-". What is not a number stops with its message.
TEST_F(PorEquipamento, TheCodesAreReadFromTheEntriesAndAWrongOneStopsWithItsMessage)
{
    reports::PorEquipamentoRequest r;
    r.vendedor = "000012-ZULMIRA";
    r.equipamento = "12345-CODIGO LARGO";
    r.tipo = "0002-PISTAO";
    r.marca = "0001-ATLAS";
    r.modelo = "0003";
    const std::optional<PorEquipamentoFiltro> f = reports::readFiltro(r);
    ASSERT_TRUE(f);
    EXPECT_EQ(QList<int>({f->vendedor, f->equipamento, f->tipo, f->marca, f->modelo}), QList<int>({12, 12345, 2, 1, 3}));

    struct Case {
        QString reports::PorEquipamentoRequest::*field;
        QString typed;
        QString message;
    };
    for (const Case& c : {Case{&reports::PorEquipamentoRequest::vendedor, "CARLOS", "'CARLOS' is not a valid integer value"},
                          Case{&reports::PorEquipamentoRequest::equipamento, "COMPRESSOR",
                               "'COMP' is not a valid integer value"},
                          Case{&reports::PorEquipamentoRequest::tipo, "", "'' is not a valid integer value"},
                          Case{&reports::PorEquipamentoRequest::marca, "00-1-X", "'00-1' is not a valid integer value"},
                          Case{&reports::PorEquipamentoRequest::modelo, "ABCDEF-X", "'ABCDEF' is not a valid integer value"}}) {
        reports::PorEquipamentoRequest wrong;
        wrong.*c.field = c.typed;
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(reports::readFiltro(wrong)) << c.typed.toStdString();
        EXPECT_TRUE(dialogs.allUsed()) << c.message.toStdString();
    }
}

TEST_F(PorEquipamento, TheWindowOffersTheListsAndPrintsTheChosenGroupThenCloses)
{
    addOwners();
    shell::loginContext().Filial = 2;
    QWidget* opened = reports::openRelClientesPorEquipamento();
    reports::TfoRelClientesPorEquipamento* w = reports::foRelClientesPorEquipamento;
    ASSERT_EQ(opened, w);
    EXPECT_EQ(w->windowTitle(), "Relat. Clientes p/Equipamento");
    const auto entries = testsupport::comboEntries;
    EXPECT_EQ(entries(w->CbVendedor), QStringList({"000000-TODOS", "000003-CARLOS", "000004-ANA"}));
    EXPECT_EQ(entries(w->CbMarca), QStringList({"0000-TODAS", "0001-ATLAS", "0002-SCHULZ"}));
    EXPECT_EQ(w->CbEquipamento->count(), 5);
    EXPECT_EQ(w->focusWidget(), w->CbVendedor);
    // The report works on branch 1 without moving the operator's other windows there.
    EXPECT_EQ(shell::loginContext().Filial, 2);

    // A wrong entry is refused before the print dialog.
    w->CbTipo->setEditText("PISTAO");
    dialogs.expectDlg("'PIST' is not a valid integer value", MsgKind::Error, Answer::Ok);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(outputWritten());

    // Each showing refills the lists and selects their first entries again.
    w->hide();
    addCatalogue("EquiMarc.db", 3, "CHICAGO");
    EXPECT_EQ(reports::openRelClientesPorEquipamento(), w);
    EXPECT_EQ(w->CbTipo->currentText(), "0000-TODOS");
    EXPECT_EQ(entries(w->CbMarca).last(), "0003-CHICAGO");

    w->CbMarca->setCurrentIndex(2);
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(w->isVisible());
    const QByteArray printed = output();
    EXPECT_TRUE(printed.contains("Marca......: SCHULZ"));
    EXPECT_TRUE(printed.contains("20 -     ALFA LTDA"));
    EXPECT_FALSE(printed.contains("ATLAS"));
}

}  // namespace
