/*
 * Declares four side registers as table definitions: a client's e-mail addresses, its extra
 * addresses, the payment term per operation code, and the operation natures. It adds them to the
 * global schema registry, creates them in a database, and fills them with demonstration rows.
 * Registration also hooks a follow-up that clears the e-mail rows of a client whose insert is
 * cancelled. fillDemoSideRegisters creates the tables first, reads the first clients of branch 1
 * from CLIFOR, and writes every sample row through post, which inserts, sets each column and posts
 * once.
 */
#include "contacts/SideTables.h"

#include <QVariantMap>

#include "clifor/Deletion.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Table.h"

namespace contacts {

namespace {

using store::FieldDef;
using store::FieldType;
using store::TableDef;

// Only text columns carry a width; the other helpers build their FieldDef from a name and a type
// alone.
FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef int16(const char* name) { return {QString::fromLatin1(name), FieldType::Int16}; }
FieldDef int32(const char* name) { return {QString::fromLatin1(name), FieldType::Int32}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date}; }

// The key names columns by name, not by position in `fields`, so a key column must appear among
// the fields under the same spelling.
TableDef table(const char* fileName, QList<FieldDef> fields, QStringList key)
{
    TableDef def;
    def.fileName = QString::fromLatin1(fileName);
    def.fields = std::move(fields);
    def.primaryKey = std::move(key);
    return def;
}

// A client's e-mail addresses, numbered per client of a branch.
TableDef emailsTable()
{
    // Ordem numbers the addresses within one client of a branch, so a client can hold several
    // rows; a second row with the same Ordem for that client clashes on the key.
    return table("Nfe_email_clientes.DB",
                 {int32("Filial"), int32("Cliente"), int32("Ordem"), text("Tipo", 1), text("Nome", 60),
                  text("Email", 255), date("Dt_manutencao")},
                 {"Filial", "Cliente", "Ordem"});
}

// A client's additional addresses, numbered per client of a branch.
TableDef enderecoTable()
{
    // Codigo numbers the addresses within one client of a branch, as Ordem does for e-mails;
    // Numero is a 16-bit integer, not text.
    return table("Endereco.DB",
                 {int32("Filial"), int32("Cod_Clifor"), int32("Codigo"), text("Endereco", 40), int16("Numero"),
                  text("Complemento", 20), text("Bairro", 20), text("Cep", 8), text("Cidade", 20), text("Estado", 2),
                  text("Horario", 25), text("Obra", 40), text("Responsavel", 30), text("Fone1", 15),
                  text("Fone2", 15), text("CodMunicipio", 7)},
                 {"Filial", "Cod_Clifor", "Codigo"});
}

// The payment term of an operation code and its complement, per branch. The supplier
// column is kept for the suite; the rows here are shared by every supplier.
TableDef conPagTable()
{
    // Cod_Clifor is left out of the key, so two rows differing only in the supplier clash: a
    // branch holds one term per code and complement.
    return table("ConPagPorFornCFOP.DB",
                 {int16("Filial"), int32("Cod_Clifor"), int16("CFOP"), text("ComplCFOP", 1), int16("Vct_Codigo")},
                 {"Filial", "CFOP", "ComplCFOP"});
}

// The invoicing module's operation natures: the columns read here.
TableDef natuoperTable()
{
    // One code can carry several natures that differ only by the complement letter, as 1102 "A"
    // and 1102 "B" do in the demonstration rows.
    return table("Natuoper.DB", {int16("Cod_NatOpe"), text("COMPLNATOP", 1), text("DESC_NATOP", 40)},
                 {"Cod_NatOpe", "COMPLNATOP"});
}

// Each map key must be a column name of `t`'s table; the values are set in the map's sorted key
// order and written with a single post.
void post(store::Table& t, const QVariantMap& values)
{
    t.insert();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

}  // namespace

void registerSideRegisterTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    // The file name is looked up first, so a repeated call does not add a definition a second
    // time.
    for (const TableDef& def : {emailsTable(), enderecoTable(), conPagTable(), natuoperTable()})
        if (!registry.lookup(def.fileName))
            registry.add(def);
    // The e-mail addresses typed for a client whose insert is then cancelled go with it: the
    // code is given back, and the next new client under it starts without them.
    clifor::addCancelledInsertFollowUp("emails", [](const std::shared_ptr<store::Database>& db, int filial,
                                                    qint64 code) {
        // Only the e-mail rows are cleared under the returned code; Endereco.DB is not touched by
        // this follow-up.
        clifor::removeClientRows(db, QStringLiteral("Nfe_email_clientes.DB"), filial, code);
    });
}

// These names must match the fileName of each definition above, since creation asks for the tables
// by these names alone.
QStringList sideRegisterTableNames()
{
    return {QStringLiteral("Nfe_email_clientes.DB"), QStringLiteral("Endereco.DB"),
            QStringLiteral("ConPagPorFornCFOP.DB"), QStringLiteral("Natuoper.DB")};
}

void createSideRegisterTables(store::Database& db)
{
    // Registering first makes sure the definitions are declared before createTable is asked for
    // them by name.
    registerSideRegisterTables();
    for (const QString& name : sideRegisterTableNames())
        db.createTable(name);
}

void fillDemoSideRegisters(const std::shared_ptr<store::Database>& db, const QDate& today)
{
    // The tables are created before they are opened, so the demonstration also works on a database
    // that lacks them.
    createSideRegisterTables(*db);
    // The first clients of branch 1 with their names and cities.
    store::Query clients(db, QStringLiteral("SELECT Cod_Clifor, NOME, CIDADE, ESTADO, COD_CEPEND, CodMunicipio "
                                            "FROM CLIFOR WHERE Filial = :f AND Sistema = :s ORDER BY Cod_Clifor"));
    clients.bind(QStringLiteral("f"), 1);
    clients.bind(QStringLiteral("s"), QStringLiteral("0"));
    clients.exec();

    store::Table emails(db, QStringLiteral("Nfe_email_clientes.DB"));
    store::Table enderecos(db, QStringLiteral("Endereco.DB"));
    emails.open();
    enderecos.open();
    const QStringList sites{QStringLiteral("Obra Residencial Jardins"), QStringLiteral("Depósito Central"),
                            QStringLiteral("Filial Norte")};
    int addressedClient = 0;
    // At most six clients are used, fewer when branch 1 has fewer with Sistema "0". Each gets
    // Ordem 1 (its own login address, Tipo "0") and Ordem 2 (the accounting office, Tipo "1").
    // Clients at even n also get Ordem 3 (Tipo "3"), so six clients yield 6 + 6 + 3 = 15 rows.
    for (int n = 0; n < 6 && !clients.eof(); ++n, clients.next()) {
        const int code = clients.value(QStringLiteral("Cod_Clifor")).toInt();
        const QString login = QStringLiteral("cliente%1").arg(code);
        // The name is cut to 60 characters, the width of the Nome column.
        post(emails, {{"Filial", 1}, {"Cliente", code}, {"Ordem", 1}, {"Tipo", "0"},
                      {"Nome", clients.value(QStringLiteral("NOME")).toString().left(60)},
                      {"Email", login + QStringLiteral("@empresa.com.br")}, {"Dt_manutencao", today.addDays(-40)}});
        post(emails, {{"Filial", 1}, {"Cliente", code}, {"Ordem", 2}, {"Tipo", "1"},
                      {"Nome", QStringLiteral("Escritório Contábil Horizonte")},
                      {"Email", QStringLiteral("nfe@contabilhorizonte.com.br")}, {"Dt_manutencao", today.addDays(-12)}});
        if (n % 2 == 0)
            post(emails, {{"Filial", 1}, {"Cliente", code}, {"Ordem", 3}, {"Tipo", "3"},
                          {"Nome", QStringLiteral("Setor de Compras")},
                          {"Email", QStringLiteral("compras.") + login + QStringLiteral("@empresa.com.br")},
                          {"Dt_manutencao", today}});
        // Only the first three clients get additional addresses; the rest keep just their e-mails.
        if (n >= 3)
            continue;
        // This keeps the code of the first client given addresses; later clients do not replace
        // it.
        addressedClient = addressedClient ? addressedClient : code;
        // Client n gets 3 − n addresses: three, two, then one. That stays within the three
        // `sites`, since `a` never exceeds 3. For code 5 and a = 2, Numero is 205 and Fone1 is
        // "5133" followed by 2025.
        for (int a = 1; a <= 3 - n; ++a)
            post(enderecos, {{"Filial", 1}, {"Cod_Clifor", code}, {"Codigo", a},
                             {"Endereco", QStringLiteral("Rua das Acácias")}, {"Numero", 100 * a + code},
                             {"Bairro", QStringLiteral("Centro")}, {"Cep", clients.value(QStringLiteral("COD_CEPEND"))},
                             {"Cidade", clients.value(QStringLiteral("CIDADE")).toString().left(20)},
                             {"Estado", clients.value(QStringLiteral("ESTADO"))},
                             {"CodMunicipio", clients.value(QStringLiteral("CodMunicipio"))},
                             {"Horario", QStringLiteral("08:00 às 17:30")}, {"Obra", sites.at(a - 1)},
                             {"Responsavel", QStringLiteral("Mestre de obras")},
                             {"Fone1", QStringLiteral("5133%1").arg(2000 + 10 * a + code)}});
    }
    // The first addressed client's first address receives one of its invoices.
    if (addressedClient)
        db->execute(QStringLiteral("UPDATE Notas3 SET CodEnderecoDestNFe = 1 WHERE Filial = 1 AND cod_clifor = :c "
                                   "AND Num_Nota = (SELECT MIN(Num_Nota) FROM Notas3 WHERE Filial = 1 "
                                   "AND cod_clifor = :c2)"),
                    {{QStringLiteral("c"), addressedClient}, {QStringLiteral("c2"), addressedClient}});

    store::Table naturezas(db, QStringLiteral("Natuoper.DB"));
    naturezas.open();
    const struct {
        int cfop;
        const char* compl_;
        const char* desc;
    } natures[] = {{1102, "A", "Compra para comercialização"},
                   {1102, "B", "Compra para comercialização - substituição"},
                   {1202, "A", "Devolução de venda"},
                   {1556, "A", "Compra de material para uso e consumo"},
                   {2102, "A", "Compra para comercialização - fora do estado"},
                   {5102, "A", "Venda de mercadoria adquirida"}};
    // The natures include 1202 and 5102, which receive no payment term below, so the register has
    // natures without a term.
    for (const auto& n : natures)
        post(naturezas, {{"Cod_NatOpe", n.cfop}, {"COMPLNATOP", QString::fromLatin1(n.compl_)},
                         {"DESC_NATOP", QString::fromUtf8(n.desc)}});

    store::Table termos(db, QStringLiteral("ConPagPorFornCFOP.DB"));
    termos.open();
    const struct {
        int cfop;
        const char* compl_;
        int term;
    } terms[] = {{1102, "A", 3}, {1102, "B", 2}, {1556, "A", 1}, {2102, "A", 3}};
    // Cod_Clifor is never set on these rows; each term row names a code and complement that also
    // appears in `natures`.
    for (const auto& t : terms)
        post(termos, {{"Filial", 1}, {"CFOP", t.cfop}, {"ComplCFOP", QString::fromLatin1(t.compl_)},
                      {"Vct_Codigo", t.term}});
}

}  // namespace contacts
