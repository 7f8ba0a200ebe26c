#include "ContactReportsFixture.h"

#include "contacts/EquipmentTables.h"
#include "reports/FichaCliente.h"
#include "store/Schema.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// The contact reports' company plus the equipment tables, with helpers for the columns the
// cards print.
class FichaCliente : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        contacts::createEquipmentTables(*company);
    }

    void addCliente(int code, const QString& nome, const QString& cidade, const QString& fone, int vendedor,
                    int filial = 1)
    {
        QVariantMap extra{{"CIDADE", cidade}, {"TELEFONE1", fone}};
        if (vendedor)
            extra.insert("Cod_Vend1", vendedor);
        insertClient(company, filial, code, nome, extra);
    }
    struct Pessoa {
        QString nome = {};
        QString cargo = {};
        QString telefone = {};
        QString celular = {};
        QString aniversario = {};
        QString email = {};
    };
    void addPessoa(int client, int seq, const Pessoa& p, int filial = 1)
    {
        insertRow(company, "CttCliFo.db",
                  {{"Filial", filial}, {"Cod_CliFor", client}, {"Sequencia", seq}, {"Nome", p.nome}, {"Cargo", p.cargo},
                   {"Telefone", p.telefone}, {"Celular", p.celular}, {"Aniversario", p.aniversario}, {"Email", p.email}});
    }
    // Two types, two brands, two models and three catalogue entries, the third without a
    // model.
    void addCatalogue()
    {
        insertRow(company, "EquiTipo.db", {{"Codigo", 1}, {"Descricao", "Compressor de parafuso lubrificado"}});
        insertRow(company, "EquiTipo.db", {{"Codigo", 2}, {"Descricao", "Secador"}});
        insertRow(company, "EquiMarc.db", {{"Codigo", 1}, {"Descricao", "Schulz"}});
        insertRow(company, "EquiMarc.db", {{"Codigo", 2}, {"Descricao", "Atlas Copco Brasil Industria e Comercio"}});
        insertRow(company, "EquiMode.db", {{"Codigo", 1}, {"Descricao", "MSV 20 Max"}, {"Cod_Marca", 1}});
        insertRow(company, "EquiMode.db", {{"Codigo", 2}, {"Descricao", "GA 30"}, {"Cod_Marca", 2}});
        addEntry(1, "Compressor de pistao com reservatorio de 200 litros", 1, 1, 1);
        addEntry(2, "Secador por refrigeracao", 2, 2, 2);
        addEntry(3, "Compressor sem modelo", 1, 2, 0);
    }
    void addEntry(int code, const QString& d, int tipo, int marca, int modelo)
    {
        QVariantMap row{{"Filial", 1}, {"Cod_Equip", code}, {"Descricao", d}, {"Cod_Tipo", tipo}, {"Cod_Marca", marca}};
        if (modelo)
            row.insert("Cod_Modelo", modelo);
        insertRow(company, "Equipto2.db", row);
    }
    void addUnit(int client, int seq, int equip, int filial = 1)
    {
        insertRow(company, "EquipCli.db", {{"Filial", filial}, {"Cod_CliFor", client}, {"Seq_Equip", seq}, {"Cod_Equip", equip}});
    }

    static reports::FichaClienteRequest request(const QString& vendedor = reports::kTodosVendedores, bool soComDados = false)
    {
        reports::FichaClienteRequest r;
        r.vendedor = vendedor;
        r.soComPessoaOuEquipamento = soComDados;
        return r;
    }
    // The output's lines that hold `text`, simplified.
    QStringList linesWith(const QString& text) const
    {
        QStringList out;
        for (const QByteArray& line : output().split('\n'))
            if (line.contains(text.toLatin1()))
                out << QString::fromLatin1(line).simplified();
        return out;
    }
    // "salesperson:client" of each card read.
    static QStringList cards(int vendedor, bool soComDados)
    {
        QStringList out;
        for (const reports::FichaCliente& c : reports::readFichasCliente(1, vendedor, soComDados))
            out << QString("%1:%2").arg(c.nomeVende, c.nome);
        return out;
    }
};

// Two salespeople, each on a page of his own, clients by name; a client with persons and
// equipment, one with persons only, one with equipment only and one with neither; long
// texts cut to their columns, the birthday printed last two characters first.
TEST_F(FichaCliente, CardsOfEverySalespersonWithPersonsAndEquipmentEachSalespersonOnANewPage)
{
    addVendedor(3, "CARLOS");
    addVendedor(4, "ANA");
    addCatalogue();
    addCliente(10, "ZETA COMERCIO", "PORTO ALEGRE", "5133331010", 4);
    addCliente(20, "ALFA LTDA", "CANOAS", "5133332020", 4);
    addCliente(30, "MEIO SA", "NOVO HAMBURGO", "5133333030", 3);
    addCliente(40, "BETA SEM NADA", "GRAVATAI", "", 3);
    addCliente(50, "SEM VENDEDOR", "ESTEIO", "", 0);
    addCliente(60, "DE VENDEDOR APAGADO", "ESTEIO", "", 9);
    addPessoa(10, 1, {"MARIA DA CONCEICAO DOS SANTOS PEREIRA LIMA", "COMPRADORA", "5133330001234", "51999990000",
                      "0512", "maria.da.conceicao.pereira.lima@zetacomercio.com.br"});
    addPessoa(10, 2, {"JOAO", "GERENTE", "", "", "", ""});
    addUnit(10, 1, 1);
    addUnit(10, 2, 3);
    addPessoa(20, 1, {"LUCIA", "DONA", "5133332021", "", "3112", "lucia@alfa.com.br"});
    addUnit(30, 1, 2);
    addPessoa(50, 1, {"NAO APARECE"});
    addUnit(60, 1, 1);

    ASSERT_TRUE(reports::printFichaCliente(request()));
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    expectOutput("ficha_vendedores.txt");
}

// A page break inside a client's persons repeats the client line under the page head; the
// equipment block goes on after it.
TEST_F(FichaCliente, TheClientLineIsRepeatedUnderThePageHeadWhenAPageBreaksInsideTheClient)
{
    setPrintState(16);  // rows on the lines 8 to 10
    addVendedor(3, "CARLOS");
    addCatalogue();
    addCliente(10, "ZETA COMERCIO", "PORTO ALEGRE", "5133331010", 3);
    for (int seq = 1; seq <= 4; ++seq)
        addPessoa(10, seq, {QString("PESSOA %1").arg(seq), "CARGO", "", "", "0101"});
    addUnit(10, 1, 2);
    ASSERT_TRUE(reports::printFichaCliente(request()));
    expectOutput("ficha_quebra_cliente.txt");
}

TEST_F(FichaCliente, ASalespersonAndTheBoxChooseTheClients)
{
    addVendedor(3, "CARLOS");
    addVendedor(4, "ANA");
    addVendedor(3, "CARLOS DA FILIAL DOIS", 2);
    addCatalogue();
    addCliente(10, "COM PESSOA", "", "", 3);
    addCliente(20, "COM EQUIPAMENTO", "", "", 3);
    addCliente(30, "SEM NADA", "", "", 3);
    addCliente(40, "DA ANA", "", "", 4);
    addCliente(50, "DA FILIAL DOIS", "", "", 3, 2);
    addPessoa(10, 1, {"PEDRO"});
    addUnit(20, 1, 1);
    // Persons and units of another branch do not count.
    addPessoa(30, 1, {"DE OUTRA FILIAL"}, 2);
    addUnit(30, 1, 1, 2);

    EXPECT_EQ(cards(0, false),
              QStringList({"ANA:DA ANA", "CARLOS:COM EQUIPAMENTO", "CARLOS:COM PESSOA", "CARLOS:SEM NADA"}));
    EXPECT_EQ(cards(0, true), QStringList({"CARLOS:COM EQUIPAMENTO", "CARLOS:COM PESSOA"}));
    EXPECT_EQ(cards(3, false), QStringList({"CARLOS:COM EQUIPAMENTO", "CARLOS:COM PESSOA", "CARLOS:SEM NADA"}));
    EXPECT_EQ(cards(4, true), QStringList());
    EXPECT_EQ(cards(8, false), QStringList());
}

// Grouping goes by codes: two clients (or salespeople) of the same name keep their own
// client lines (and pages), so neither card shows under the other's city and phone.
TEST_F(FichaCliente, ClientsAndSalespeopleOfTheSameNameKeepTheirOwnClientLinesAndPages)
{
    addVendedor(3, "CARLOS");
    addVendedor(5, "CARLOS");
    addCliente(10, "MESMO NOME", "CANOAS", "1", 3);
    addCliente(11, "MESMO NOME", "ESTEIO", "2", 3);
    addCliente(12, "MESMO NOME", "TORRES", "3", 5);
    for (int client : {10, 11, 12})
        addPessoa(client, 1, {"PESSOA"});
    ASSERT_TRUE(reports::printFichaCliente(request()));
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    EXPECT_EQ(linesWith("Cliente: "), QStringList({"Cliente: MESMO NOME Cidade: CANOAS Telefone: 1",
                                                   "Cliente: MESMO NOME Cidade: ESTEIO Telefone: 2",
                                                   "Cliente: MESMO NOME Cidade: TORRES Telefone: 3"}));
}

// The first card starts a page whatever the page length: a page of more than 105 lines
// does not leave the cards without a page head.
TEST_F(FichaCliente, TheFirstCardStartsAPageAlsoOnLongPages)
{
    setPrintState(120);
    addVendedor(3, "CARLOS");
    addCliente(10, "ZETA COMERCIO", "", "", 3);
    addPessoa(10, 1, {"PEDRO"});
    ASSERT_TRUE(reports::printFichaCliente(request()));
    const QByteArray printed = output();
    EXPECT_EQ(printed.count(contactreports::kPageStart), 1);
    EXPECT_EQ(printed.count("\r\n"), 120);
    EXPECT_TRUE(printed.contains("Vendedor: CARLOS"));
    EXPECT_TRUE(printed.contains("PEDRO"));
}

// A company whose equipment was never registered has no equipment tables: the cards print
// the persons.
TEST_F(FichaCliente, ACompanyWithoutEquipmentTablesPrintsThePersons)
{
    for (const QString& table : contacts::equipmentTableNames())
        company->execute(QString("DROP TABLE %1").arg(store::TableDef::canonicalName(table)));
    addVendedor(3, "CARLOS");
    addCliente(10, "ZETA COMERCIO", "", "", 3);
    addPessoa(10, 1, {"PEDRO"});
    ASSERT_TRUE(reports::printFichaCliente(request(reports::kTodosVendedores, true)));
    EXPECT_TRUE(output().contains("PEDRO"));
    EXPECT_FALSE(output().contains("Equipamento---"));
}

TEST_F(FichaCliente, NoClientsPrintNoPage)
{
    addVendedor(3, "CARLOS");
    addCliente(10, "SEM NADA", "", "", 3);
    ASSERT_TRUE(reports::printFichaCliente(request(reports::kTodosVendedores, true)));
    EXPECT_TRUE(outputWritten());
    EXPECT_EQ(output(), QByteArray());
}

TEST_F(FichaCliente, ASalespersonEntryThatIsNotACodeStopsThePrintBeforeTheOutputIsOpened)
{
    addVendedor(3, "CARLOS");
    dialogs.expectDlg("'CARLOS' is not a valid integer value", MsgKind::Error, Answer::Ok);
    EXPECT_FALSE(reports::printFichaCliente(request("CARLOS")));
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(outputWritten());
}

}  // namespace
