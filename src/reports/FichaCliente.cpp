#include "reports/FichaCliente.h"

#include <QHash>
#include <QVariant>
#include <optional>

#include "contacts/EquipmentTables.h"
#include "reports/CommandLine.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "store/Database.h"
#include "store/Query.h"

namespace reports {

namespace {

constexpr int kBlockColumn = 7;
// The cards leave six lines of foot, two more than the other listings.
constexpr int kFootLines = 6;

QString text(const store::Query& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

int clientOf(const store::Query& q)
{
    return q.value(QStringLiteral("Cod_CliFor")).toInt();
}

// The persons of the branch's clients, per client in sequence order.
QHash<int, QList<FichaPessoa>> readPessoas(const std::shared_ptr<store::Database>& db, int filial)
{
    store::Query q(db, QStringLiteral("SELECT * FROM CTTCLIFO WHERE FILIAL = :fil ORDER BY COD_CLIFOR, SEQUENCIA"));
    q.bind(QStringLiteral("fil"), filial);
    QHash<int, QList<FichaPessoa>> out;
    for (q.exec(); !q.eof(); q.next()) {
        FichaPessoa p;
        p.nome = text(q, "Nome");
        p.cargo = text(q, "Cargo");
        p.telefone = text(q, "Telefone");
        p.celular = text(q, "Celular");
        p.aniversario = text(q, "Aniversario");
        p.email = text(q, "Email");
        out[clientOf(q)] << p;
    }
    return out;
}

// The units of the branch's clients, per client in unit order. A company where the
// equipment has never been registered has no equipment tables: no units.
QHash<int, QList<FichaEquipamento>> readEquipamentos(const std::shared_ptr<store::Database>& db, int filial)
{
    QHash<int, QList<FichaEquipamento>> out;
    for (const QString& table : contacts::equipmentTableNames())
        if (!db->tableExists(table))
            return out;
    store::Query q(db, QStringLiteral(
                           "SELECT U.COD_CLIFOR, E.DESCRICAO AS EQUIPAMENTO, T.DESCRICAO AS TIPO, "
                           "M.DESCRICAO AS MARCA, O.DESCRICAO AS MODELO "
                           "FROM EQUIPCLI U "
                           "LEFT JOIN EQUIPTO2 E ON E.FILIAL = U.FILIAL AND E.COD_EQUIP = U.COD_EQUIP "
                           "LEFT JOIN EQUITIPO T ON T.CODIGO = E.COD_TIPO "
                           "LEFT JOIN EQUIMARC M ON M.CODIGO = E.COD_MARCA "
                           "LEFT JOIN EQUIMODE O ON O.CODIGO = E.COD_MODELO "
                           "WHERE U.FILIAL = :fil ORDER BY U.COD_CLIFOR, U.SEQ_EQUIP"));
    q.bind(QStringLiteral("fil"), filial);
    for (q.exec(); !q.eof(); q.next())
        out[clientOf(q)] << FichaEquipamento{text(q, "EQUIPAMENTO"), text(q, "TIPO"), text(q, "MARCA"), text(q, "MODELO")};
    return out;
}

void writeClientLine(int line, const FichaCliente& card)
{
    EscreveTexto(line, 4, QStringLiteral("Cliente: ") + card.nome);
    EscreveTexto(line, 56, QStringLiteral("Cidade: ") + card.cidade);
    EscreveTexto(line, 92, QStringLiteral("Telefone: ") + card.telefone);
}

// The birthday text is stored as typed; the card prints its last two characters, "/",
// and its first two, as the listing by salesperson does.
QString birthday(const QString& aniversario)
{
    return aniversario.mid(2, 2) + QLatin1Char('/') + aniversario.left(2);
}

// The page breaks of the cards: the first card of each salesperson starts a page, and so
// does a line that falls in the page's foot; the page head repeats the current card's
// client line. Goes by an explicit flag rather than by a line number, so any page length
// works.
class CardPages {
public:
    void startPage() { pending_ = true; }
    void setCard(const FichaCliente& card) { card_ = &card; }

    // Advances the current line; writes the page head when the line starts a page.
    void nextLine()
    {
        reports::nextLine();
        const PrintState& state = printState();
        if (pending_ || state.currentLine > state.pageLength - kFootLines)
            pageHead();
        pending_ = false;
    }

private:
    void pageHead() const
    {
        CabecalhoPagina(QStringLiteral("RELATORIO DE DADOS DO CLIENTE POR VENDEDOR"), QString());
        writeSalesperson(reports::nextLine(), card_->nomeVende);
        writeClientLine(reports::nextLine(), *card_);
        reports::nextLine();
    }

    const FichaCliente* card_ = nullptr;
    bool pending_ = true;
};

void writePessoas(CardPages& pages, const QList<FichaPessoa>& pessoas)
{
    EscreveTexto(printState().currentLine, kBlockColumn,
                 QStringLiteral("Pessoa----------------------------- Cargo--------------- Telefone----- "
                                "Celular------Aniver Email------------------------------"));
    nextLine();
    for (const FichaPessoa& p : pessoas) {
        const int line = printState().currentLine;
        EscreveTexto(line, kBlockColumn, p.nome.left(35));
        EscreveTexto(line, 43, p.cargo);
        EscreveTexto(line, 64, p.telefone.left(13));
        EscreveTexto(line, 78, p.celular.left(13));
        EscreveTexto(line, 92, birthday(p.aniversario));
        EscreveTexto(line, 98, p.email.left(35));
        pages.nextLine();
    }
}

void writeEquipamentos(CardPages& pages, const QList<FichaEquipamento>& equipamentos)
{
    EscreveTexto(printState().currentLine, kBlockColumn,
                 QStringLiteral("Equipamento------------------------ Tipo------------------------ "
                                "Marca----------------------- Modelo----------------------"));
    nextLine();
    for (const FichaEquipamento& e : equipamentos) {
        const int line = printState().currentLine;
        EscreveTexto(line, kBlockColumn, e.descricao.left(35));
        EscreveTexto(line, 43, e.tipo.left(28));
        EscreveTexto(line, 72, e.marca.left(28));
        EscreveTexto(line, 101, e.modelo.left(28));
        pages.nextLine();
    }
}

}  // namespace

QList<FichaCliente> readFichasCliente(int filial, int vendedor, bool soComPessoaOuEquipamento)
{
    const std::shared_ptr<store::Database> db = companyDatabase();
    const CliforTable clients(db);
    QString sql = QStringLiteral(
        "SELECT A.COD_VENDE, A.NOME_VENDE, B.COD_CLIFOR, B.NOME, B.CIDADE, B.TELEFONE1 "
        "FROM VENDEDOR A, ") + clients.name() + QStringLiteral(" B "
        "WHERE A.FILIAL = :fil ");
    if (vendedor != 0)
        sql += QStringLiteral("AND A.COD_VENDE = :ven ");
    sql += QStringLiteral(
        "AND B.FILIAL = A.FILIAL AND B.COD_VEND1 = A.COD_VENDE "
        "ORDER BY A.NOME_VENDE, A.COD_VENDE, B.NOME, B.COD_CLIFOR");
    store::Query q(db, sql);
    q.bind(QStringLiteral("fil"), filial);
    if (vendedor != 0)
        q.bind(QStringLiteral("ven"), vendedor);
    q.exec();
    const QHash<int, QList<FichaPessoa>> pessoas = readPessoas(db, filial);
    const QHash<int, QList<FichaEquipamento>> equipamentos = readEquipamentos(db, filial);
    QList<FichaCliente> cards;
    for (; !q.eof(); q.next()) {
        FichaCliente c;
        c.codVende = q.value(QStringLiteral("COD_VENDE")).toInt();
        c.nomeVende = text(q, "NOME_VENDE");
        c.codCliente = q.value(QStringLiteral("COD_CLIFOR")).toInt();
        c.nome = text(q, "NOME");
        c.cidade = text(q, "CIDADE");
        c.telefone = text(q, "TELEFONE1");
        c.pessoas = pessoas.value(c.codCliente);
        c.equipamentos = equipamentos.value(c.codCliente);
        if (soComPessoaOuEquipamento && c.pessoas.isEmpty() && c.equipamentos.isEmpty())
            continue;
        cards << c;
    }
    return cards;
}

void layoutFichasCliente(const QList<FichaCliente>& cards)
{
    CardPages pages;
    const FichaCliente* last = nullptr;
    for (const FichaCliente& card : cards) {
        // Goes by codes: two salespeople, or two clients, of the same name keep their own
        // page and client line.
        if (!last || last->codVende != card.codVende)
            pages.startPage();  // the page head prints the client line
        else if (last->codCliente != card.codCliente)
            writeClientLine(nextLine(), card);
        last = &card;
        pages.setCard(card);
        pages.nextLine();
        if (!card.pessoas.isEmpty())
            writePessoas(pages, card.pessoas);
        if (!card.equipamentos.isEmpty())
            writeEquipamentos(pages, card.equipamentos);
    }
}

bool printFichaCliente(const FichaClienteRequest& request)
{
    const std::optional<int> vendedor = typedInteger(request.vendedor.left(6));
    if (!vendedor)
        return false;
    QList<FichaCliente> cards;
    try {
        cards = readFichasCliente(request.filial, *vendedor, request.soComPessoaOuEquipamento);
    } catch (const std::exception& e) {
        showReadError(e);
        return false;
    }
    beginWideReport();
    layoutFichasCliente(cards);
    endWideReport();
    return true;
}

namespace {

int runFichaClienteCommand(const ReportArgs& a)
{
    FichaClienteRequest r;
    // A number stands for the list's entry of that code; anything else is refused as the
    // window refuses a typed entry.
    const QString vendedor = a.text(QStringLiteral("vendedor"), QStringLiteral("0"));
    const std::optional<int> code = a.number(QStringLiteral("vendedor"));
    r.vendedor = code ? vendedorEntry(*code, QString()) : vendedor;
    const QString so = a.text(QStringLiteral("so-com-dados"), QStringLiteral("N")).toUpper();
    if (so != QLatin1String("S") && so != QLatin1String("N"))
        return usageError(a, QStringLiteral("--so-com-dados é S ou N"));
    r.soComPessoaOuEquipamento = so == QLatin1String("S");
    return printFichaCliente(r) ? 0 : 1;
}

}  // namespace

void registerFichaClienteCommand()
{
    addReportCommand(QStringLiteral("ficha"), QStringLiteral("[--vendedor N] [--so-com-dados S|N]"),
                     runFichaClienteCommand);
}

}  // namespace reports
