/*
 * Prints two listings grouped by salesperson: the contacts made with clients within a date range,
 * and the clients' contact persons with their birthdays. printPorVendedor reads the typed codes
 * and, for contacts only, the dates, loads every matching row with one query, and only then opens
 * the wide report and lays the rows out. Both layouts hand each row's salesperson code and a
 * page-head lambda for that row to GroupPages before writing it. vendedorEntry builds the
 * salesperson list entries that this file and the equipment report read back as codes.
 */
#include "reports/PorVendedor.h"

#include <QVariant>
#include <optional>

#include "desktop/Dates.h"
#include "reports/CommandLine.h"
#include "reports/NoteWrap.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "store/Database.h"
#include "store/Query.h"

namespace reports {

namespace {

// Observations start here and wrap at kNotesWidth, filling the page to column 132.
constexpr int kNotesColumn = 83;
constexpr int kNotesWidth = 50;  // columns 83 to 132

QString text(const store::Query& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

// :ven is bound only for a nonzero salesperson because only then do the queries add the condition
// that names it; code 0 lists every salesperson.
void bindRange(store::Query& q, int filial, int vendedor, int clienteDe, int clienteAte)
{
    q.bind(QStringLiteral("fil"), filial);
    if (vendedor != 0)
        q.bind(QStringLiteral("ven"), vendedor);
    q.bind(QStringLiteral("cl1"), clienteDe);
    q.bind(QStringLiteral("cl2"), clienteAte);
}

// Used by the contacts page head and by the contacts layout when the client changes within a
// salesperson.
void writeClientLine(int line, const ContatoVendedor& row)
{
    EscreveTexto(line, 4, QStringLiteral("Cliente: ") + QString::number(row.codCliente) + QLatin1Char(' ') + row.nomeCli);
    EscreveTexto(line, 63, QStringLiteral("Telefone: ") + row.foneCli);
}

void contactsPageHead(const ContatoVendedor& row)
{
    CabecalhoPagina(QStringLiteral("RELATORIO DE CONTATOS COM CLIENTES POR VENDEDOR"), QString());
    const int titles = nextLine();
    EscreveTexto(titles, 7, QStringLiteral("Contato"));
    EscreveTexto(titles, 18, QStringLiteral("Pessoa"));
    EscreveTexto(titles, 39, QStringLiteral("Prox.Cont."));
    EscreveTexto(titles, 51, QStringLiteral("Telefone"));
    EscreveTexto(titles, 67, QStringLiteral("Celular"));
    EscreveTexto(titles, kNotesColumn, QStringLiteral("Observacoes"));
    writeDashes(nextLine());
    // The head repeats the salesperson and this row's client, so a page that starts mid-client
    // still names both.
    writeSalesperson(nextLine(), row.nomeVende);
    writeClientLine(nextLine(), row);
    nextLine();
}

void birthdaysPageHead(const AniversarioVendedor& row)
{
    CabecalhoPagina(QStringLiteral("RELATORIO DE PESSOAS POR DATA DE ANIVERSARIO"), QString());
    const int titles = nextLine();
    EscreveTexto(titles, 4, QStringLiteral("Pessoa"));
    EscreveTexto(titles, 34, QStringLiteral("Aniver Telefone"));
    EscreveTexto(titles, 57, QStringLiteral("Celular"));
    EscreveTexto(titles, 73, QStringLiteral("Email"));
    EscreveTexto(titles, 104, QStringLiteral("Cliente"));
    writeDashes(nextLine());
    // No client line: each birthday row prints its client's name in its own column.
    writeSalesperson(nextLine(), row.nomeVende);
    nextLine();
}

// The birthday text is stored as typed; the listing prints its last two characters, "/",
// and its first two.
QString birthday(const QString& aniversario)
{
    // Reorders the first four characters: "1503" prints as "03/15"; a two-character text gives "/"
    // and those two, an empty one just "/".
    return aniversario.mid(2, 2) + QLatin1Char('/') + aniversario.left(2);
}

}  // namespace

QString vendedorEntry(int code, const QString& nome)
{
    // Zero-padded to at least six digits: 42 gives "000042-" followed by the name;
    // printPorVendedor reads the code from the first six characters.
    return QStringLiteral("%1-%2").arg(code, 6, 10, QLatin1Char('0')).arg(nome);
}

QStringList vendedorEntries(int filial)
{
    store::Query q(companyDatabase(),
                   QStringLiteral("SELECT COD_VENDE, NOME_VENDE FROM VENDEDOR WHERE FILIAL = :fil ORDER BY COD_VENDE"));
    q.bind(QStringLiteral("fil"), filial);
    QStringList entries{kTodosVendedores};
    for (q.exec(); !q.eof(); q.next())
        entries << vendedorEntry(q.value(0).toInt(), q.value(1).toString());
    return entries;
}

QList<ContatoVendedor> readContatosPorVendedor(int filial, int vendedor, int clienteDe, int clienteAte,
                                                 const QDate& de, const QDate& ate)
{
    const std::shared_ptr<store::Database> db = companyDatabase();
    const CliforTable clients(db);
    // The salesperson is the contact's own COD_VEND; a contact whose client, salesperson or
    // contact person (PESSOACONTATO against SEQUENCIA) is missing is dropped by the inner joins.
    QString sql = QStringLiteral(
        "SELECT A.*, B.COD_CLIFOR AS CODCLI, B.NOME AS NOMECLI, B.TELEFONE1 AS FONECLI, "
        "C.COD_VENDE, C.NOME_VENDE, D.TELEFONE AS FONEPESS, D.CELULAR AS CELPESS "
        "FROM CONTATOS A, ") + clients.name() + QStringLiteral(" B, VENDEDOR C, CTTCLIFO D "
        "WHERE A.FILIAL = :fil ");
    if (vendedor != 0)
        sql += QStringLiteral("AND A.COD_VEND = :ven ");
    // Salesperson name then code keeps two salespeople of one name apart; client name then code
    // keeps each client's contacts together, as the layout's client check needs.
    sql += QStringLiteral(
        "AND A.COD_CLIFOR BETWEEN :cl1 AND :cl2 "
        "AND A.DATACONTATO BETWEEN :dt1 AND :dt2 "
        "AND B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR "
        "AND C.FILIAL = A.FILIAL AND C.COD_VENDE = A.COD_VEND "
        "AND D.FILIAL = A.FILIAL AND D.COD_CLIFOR = A.COD_CLIFOR AND D.SEQUENCIA = A.PESSOACONTATO "
        "ORDER BY C.NOME_VENDE, C.COD_VENDE, B.NOME, B.COD_CLIFOR, A.NUMCONTATO");
    store::Query q(db, sql);
    bindRange(q, filial, vendedor, clienteDe, clienteAte);
    q.bind(QStringLiteral("dt1"), de);
    q.bind(QStringLiteral("dt2"), ate);
    QList<ContatoVendedor> rows;
    for (q.exec(); !q.eof(); q.next()) {
        ContatoVendedor r;
        r.codVende = q.value(QStringLiteral("COD_VENDE")).toInt();
        r.nomeVende = text(q, "NOME_VENDE");
        r.codCliente = q.value(QStringLiteral("CODCLI")).toInt();
        r.nomeCli = text(q, "NOMECLI");
        r.foneCli = text(q, "FONECLI");
        // DataContato, Comprador, ProxContato and Observacoes come from A.* under the contact
        // table's own column names.
        r.dataContato = q.value(QStringLiteral("DataContato")).toDate();
        r.comprador = text(q, "Comprador");
        r.proxContato = q.value(QStringLiteral("ProxContato")).toDate();
        r.fonePess = text(q, "FONEPESS");
        r.celular = text(q, "CELPESS");
        r.observacoes = text(q, "Observacoes");
        rows << r;
    }
    return rows;
}

QList<AniversarioVendedor> readAniversariosPorVendedor(int filial, int vendedor, int clienteDe, int clienteAte)
{
    const std::shared_ptr<store::Database> db = companyDatabase();
    const CliforTable clients(db);
    // Here the salesperson is the client's first one (COD_VEND1), and the :ven filter applies to
    // it.
    QString sql = QStringLiteral(
        "SELECT A.*, B.NOME AS NOMECLI, C.COD_VENDE, C.NOME_VENDE "
        "FROM CTTCLIFO A, ") + clients.name() + QStringLiteral(" B, VENDEDOR C "
        "WHERE A.FILIAL = :fil "
        "AND A.COD_CLIFOR BETWEEN :cl1 AND :cl2 "
        "AND B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR "
        "AND C.FILIAL = A.FILIAL AND C.COD_VENDE = B.COD_VEND1 ");
    if (vendedor != 0)
        sql += QStringLiteral("AND C.COD_VENDE = :ven ");
    // An empty birthday sorts first on every engine.
    sql += QStringLiteral(
        "ORDER BY C.NOME_VENDE, C.COD_VENDE, COALESCE(A.ANIVERSARIO, ''), A.NOME, A.COD_CLIFOR, A.SEQUENCIA");
    store::Query q(db, sql);
    bindRange(q, filial, vendedor, clienteDe, clienteAte);
    QList<AniversarioVendedor> rows;
    for (q.exec(); !q.eof(); q.next()) {
        AniversarioVendedor r;
        r.codVende = q.value(QStringLiteral("COD_VENDE")).toInt();
        r.nomeVende = text(q, "NOME_VENDE");
        r.nome = text(q, "Nome");
        r.aniversario = text(q, "Aniversario");
        r.telefone = text(q, "Telefone");
        r.celular = text(q, "Celular");
        r.email = text(q, "Email");
        r.nomeCli = text(q, "NOMECLI");
        rows << r;
    }
    return rows;
}

void layoutContatosPorVendedor(const QList<ContatoVendedor>& rows)
{
    GroupPages pages;
    // Empty at the start, so the first row never matches and its client is left to the page head.
    std::optional<int> lastClient;
    for (const ContatoVendedor& row : rows) {
        if (pages.sameGroup(row.codVende) && lastClient != row.codCliente)
            writeClientLine(nextLine(), row);  // a new salesperson's page head prints it
        lastClient = row.codCliente;
        // One lambda serves nextRow and writeNoteLines, so a page head from either shows this
        // row's salesperson and client.
        const auto head = [&] { contactsPageHead(row); };
        pages.nextRow(row.codVende, head);
        // The row's fields go on the line nextRow leaves current.
        const int line = printState().currentLine;
        EscreveTexto(line, 7, desktop::formatDate(row.dataContato));
        EscreveTexto(line, 18, row.comprador);
        EscreveTexto(line, 39, desktop::formatDate(row.proxContato));
        EscreveTexto(line, 51, row.fonePess);
        EscreveTexto(line, 67, row.celular);
        // wrapNotes splits the observations to the 50 columns at the page's right; writeNoteLines
        // places them from column 83.
        writeNoteLines(wrapNotes(row.observacoes, kNotesWidth), kNotesColumn, head);
    }
}

void layoutAniversariosPorVendedor(const QList<AniversarioVendedor>& rows)
{
    GroupPages pages;
    for (const AniversarioVendedor& row : rows) {
        pages.nextRow(row.codVende, [&] { birthdaysPageHead(row); });
        const int line = printState().currentLine;
        // Name, e-mail and client name are cut to 30, 30 and 29 characters so none runs into the
        // next column and the client name ends at column 132.
        EscreveTexto(line, 4, row.nome.left(30));
        EscreveTexto(line, 35, birthday(row.aniversario));
        EscreveTexto(line, 41, row.telefone);
        EscreveTexto(line, 57, row.celular);
        EscreveTexto(line, 73, row.email.left(30));
        EscreveTexto(line, 104, row.nomeCli.left(29));
    }
}

bool printPorVendedor(const PorVendedorRequest& request)
{
    // Only the first six characters count: "000042-" plus a name gives 42, and 0 lists every
    // salesperson.
    const std::optional<int> vendedor = typedInteger(request.vendedor.left(6));
    if (!vendedor)
        return false;
    const std::optional<int> clienteDe = typedInteger(request.clienteDe);
    if (!clienteDe)
        return false;
    const std::optional<int> clienteAte = typedInteger(request.clienteAte);
    if (!clienteAte)
        return false;
    const bool contatos = request.tipo == PorVendedorTipo::Contatos;
    std::optional<QDate> de, ate;
    // Dates are read only for contacts; the birthday listing ignores de and ate, so bad text there
    // does not stop it.
    if (contatos) {
        de = typedDate(request.de);
        if (!de)
            return false;
        ate = typedDate(request.ate);
        if (!ate)
            return false;
    }
    QList<ContatoVendedor> contactRows;
    QList<AniversarioVendedor> birthdayRows;
    // A failed read shows its message before anything is opened.
    try {
        if (contatos)
            contactRows = readContatosPorVendedor(request.filial, *vendedor, *clienteDe, *clienteAte, *de, *ate);
        else
            birthdayRows = readAniversariosPorVendedor(request.filial, *vendedor, *clienteDe, *clienteAte);
    } catch (const std::exception& e) {
        showReadError(e);
        return false;
    }
    // Zero rows still open and close the report and return true.
    beginWideReport();
    if (contatos)
        layoutContatosPorVendedor(contactRows);
    else
        layoutAniversariosPorVendedor(birthdayRows);
    endWideReport();
    return true;
}

namespace {

int runPorVendedorCommand(const ReportArgs& a)
{
    PorVendedorRequest r;
    // Defaults to contacts; any value but the two names is a usage error.
    const QString tipo = a.text(QStringLiteral("tipo"), QStringLiteral("contatos"));
    if (tipo == QLatin1String("aniversarios"))
        r.tipo = PorVendedorTipo::Aniversarios;
    else if (tipo != QLatin1String("contatos"))
        return usageError(a, QStringLiteral("--tipo é contatos ou aniversarios"));
    // Contacts need both dates, checked before anything is read.
    if (r.tipo == PorVendedorTipo::Contatos && (!a.has(QStringLiteral("de")) || !a.has(QStringLiteral("ate"))))
        return usageError(a, QStringLiteral("--de e --ate são obrigatórios para os contatos"));
    // A number stands for the list's entry of that code; anything else is refused as the
    // window refuses a typed entry.
    const QString vendedor = a.text(QStringLiteral("vendedor"), QStringLiteral("0"));
    const std::optional<int> code = a.number(QStringLiteral("vendedor"));
    // A number becomes a code-only entry, 42 giving "000042-"; other text goes as typed ("0" when
    // absent) and printPorVendedor refuses it unless its first six characters are a number.
    r.vendedor = code ? vendedorEntry(*code, QString()) : vendedor;
    r.de = a.text(QStringLiteral("de"));
    r.ate = a.text(QStringLiteral("ate"));
    // Absent client bounds keep the request's own defaults.
    r.clienteDe = a.text(QStringLiteral("cliente-de"), r.clienteDe);
    r.clienteAte = a.text(QStringLiteral("cliente-ate"), r.clienteAte);
    // Exit code 0 once printed, 1 for a refused value or a failed read.
    return printPorVendedor(r) ? 0 : 1;
}

}  // namespace

void registerPorVendedorCommand()
{
    addReportCommand(QStringLiteral("porvendedor"),
                     QStringLiteral("[--tipo contatos|aniversarios] [--vendedor N] [--de dd/mm/aaaa --ate dd/mm/aaaa] "
                                    "[--cliente-de N] [--cliente-ate N]"),
                     runPorVendedorCommand);
}

}  // namespace reports
