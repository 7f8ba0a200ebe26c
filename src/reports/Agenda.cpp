/*
 * Builds the contact agenda report. readAgenda queries one salesperson's contacts within a
 * next-contact period and a client-code window, and fills in each client's name and phone through
 * a cache that lasts one call. layoutAgenda writes the contacts as rows under a page head that
 * repeats on each page. printAgenda checks the typed values, reads the contacts, and only then
 * runs the layout between beginWideReport and endWideReport, so a bad value or a read error starts
 * no output. runAgendaCommand looks up the salesperson's name before building the request, and
 * registerAgendaCommand publishes it as "agenda".
 */
#include "reports/Agenda.h"

#include <QHash>
#include <QVariant>
#include <optional>

#include "clifor/Location.h"
#include "desktop/Dialogs.h"
#include "desktop/Dates.h"
#include "reports/CommandLine.h"
#include "reports/NoteWrap.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"

namespace reports {

namespace {

// Columns of the agenda's line.
enum Column { kContatar = 3, kCliente = 14, kFone = 42, kContatado = 55, kPessoa = 66, kCelular = 95, kNotes = 108 };
constexpr int kNotesWidth = 25;  // columns 108 to 132

struct Client {
    QString nome;
    QString telefone;
};

// The client's name and phone, each client read once per agenda.
class ClientNames {
public:
    // The register database is opened once per agenda and the query is prepared once; each code
    // not yet cached only rebinds and reruns it.
    ClientNames()
        : db_(clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext())),
          query_(db_, QStringLiteral("SELECT NOME, TELEFONE1 FROM CLIFOR WHERE FILIAL = :fil AND COD_CLIFOR = :cli"))
    {
    }
    // Looks up by code alone, so one instance must serve a single branch, as readAgenda does. A
    // code with no row is cached as an empty Client, so a missing client costs one query however
    // many contacts name it. Use the returned reference before the next call, since inserting into
    // the QHash may move the items it holds.
    const Client& of(int filial, int code)
    {
        auto it = known_.find(code);
        if (it != known_.end())
            return *it;
        query_.bind(QStringLiteral("fil"), filial);
        query_.bind(QStringLiteral("cli"), code);
        query_.exec();
        Client c;
        if (!query_.eof())
            c = {query_.value(QStringLiteral("NOME")).toString(), query_.value(QStringLiteral("TELEFONE1")).toString()};
        return *known_.insert(code, c);
    }

private:
    std::shared_ptr<store::Database> db_;
    store::Query query_;
    QHash<int, Client> known_;
};

// The page head: the engine's header, the column titles, dashes and the salesperson;
// the current line is left on the first line for contacts.
void startPage(const QString& title, const QString& vendedorNome)
{
    CabecalhoPagina(title, QString());
    const int titles = nextLine();
    EscreveTexto(titles, kContatar, QStringLiteral("Contatar"));
    EscreveTexto(titles, kCliente, QStringLiteral("Cliente"));
    EscreveTexto(titles, kFone, QStringLiteral("Fone"));
    EscreveTexto(titles, kContatado, QStringLiteral("Contatado"));
    EscreveTexto(titles, kPessoa, QStringLiteral("Pessoa"));
    EscreveTexto(titles, kCelular, QStringLiteral("Celular"));
    EscreveTexto(titles, kNotes, QStringLiteral("Observacoes"));
    writeDashes(nextLine());
    writeSalesperson(nextLine(), vendedorNome);
    nextLine();
}

}  // namespace

QString agendaTitle(const QString& de, const QString& ate)
{
    return QStringLiteral("AGENDA DE CONTATOS COM CLIENTES DE: ") + de + QStringLiteral(" A ") + ate;
}

QList<AgendaContact> readAgenda(int filial, int vendedor, const QDate& de, const QDate& ate, int clienteDe,
                                int clienteAte)
{
    // Ties on the date keep the log's own order, so the agenda prints the same every time.
    store::Query q(companyDatabase(),
                   QStringLiteral("SELECT A.*, D.NOME AS NOMEPESS, D.CELULAR AS CELPESS "
                                  "FROM CONTATOS A "
                                  "LEFT JOIN CTTCLIFO D ON D.FILIAL = A.FILIAL AND D.COD_CLIFOR = A.COD_CLIFOR "
                                  "AND D.SEQUENCIA = A.PESSOACONTATO "
                                  "WHERE A.FILIAL = :fil "
                                  "AND A.COD_VEND = :ven "
                                  "AND (A.PROXCONTATO BETWEEN :dt1 AND :dt2) "
                                  "AND (A.COD_CLIFOR BETWEEN :cl1 AND :cl2) "
                                  "ORDER BY A.PROXCONTATO, A.COD_CLIFOR, A.NUMCONTATO"));
    q.bind(QStringLiteral("fil"), filial);
    q.bind(QStringLiteral("ven"), vendedor);
    q.bind(QStringLiteral("dt1"), de);
    q.bind(QStringLiteral("dt2"), ate);
    q.bind(QStringLiteral("cl1"), clienteDe);
    q.bind(QStringLiteral("cl2"), clienteAte);
    q.exec();
    QList<AgendaContact> contacts;
    // Returning here, before ClientNames is built, keeps an empty period from opening the register
    // database at all.
    if (q.eof())
        return contacts;
    ClientNames clients;
    for (; !q.eof(); q.next()) {
        // The reference is used only within this iteration, before the next lookup can insert into
        // the cache.
        const Client& client = clients.of(filial, q.value(QStringLiteral("Cod_CliFor")).toInt());
        contacts << AgendaContact{q.value(QStringLiteral("ProxContato")).toDate(),
                                  client.nome,
                                  client.telefone,
                                  q.value(QStringLiteral("DataContato")).toDate(),
                                  q.value(QStringLiteral("NOMEPESS")).toString(),
                                  q.value(QStringLiteral("CELPESS")).toString(),
                                  q.value(QStringLiteral("Observacoes")).toString()};
    }
    return contacts;
}

void layoutAgenda(const QString& title, const QString& vendedorNome, const QList<AgendaContact>& contacts)
{
    // The same head goes to nextRow and to writeNoteLines, so any page either of them starts
    // carries this title and salesperson.
    const auto head = [&] { startPage(title, vendedorNome); };
    GroupPages pages;  // one salesperson: the first contact starts the first page
    for (const AgendaContact& c : contacts) {
        pages.nextRow(0, head);
        const int line = printState().currentLine;
        EscreveTexto(line, kContatar, desktop::formatDate(c.proxContato));
        // Each cut keeps a value short of the next column. The name starts at 14 and takes at most
        // 27 characters, ending at 41 before the phone at 42. The phone ends at 54 before 55, the
        // person ends at 94 before 95, and the mobile ends at 107 before the notes at 108.
        EscreveTexto(line, kCliente, c.cliente.left(27));
        EscreveTexto(line, kFone, c.fone.left(12));
        EscreveTexto(line, kContatado, desktop::formatDate(c.dataContato));
        EscreveTexto(line, kPessoa, c.pessoa.left(28));
        EscreveTexto(line, kCelular, c.celular.left(12));
        writeNoteLines(wrapNotes(c.observacoes, kNotesWidth), kNotes, head);
    }
}

bool printAgenda(const AgendaRequest& request)
{
    // The four typed values are checked in turn before any read; the first one that fails ends the
    // agenda with false.
    const std::optional<QDate> de = typedDate(request.de);
    if (!de)
        return false;
    const std::optional<QDate> ate = typedDate(request.ate);
    if (!ate)
        return false;
    const std::optional<int> clienteDe = typedInteger(request.clienteDe);
    if (!clienteDe)
        return false;
    const std::optional<int> clienteAte = typedInteger(request.clienteAte);
    if (!clienteAte)
        return false;
    QList<AgendaContact> contacts;
    // Only the read is guarded: a read error shows its message and returns before beginWideReport.
    try {
        contacts = readAgenda(request.filial, request.vendedor, *de, *ate, *clienteDe, *clienteAte);
    } catch (const std::exception& e) {
        showReadError(e);
        return false;
    }
    beginWideReport();
    // The title uses the dates as typed, not as parsed, so the page shows exactly what was
    // entered.
    layoutAgenda(agendaTitle(request.de, request.ate), request.vendedorNome, contacts);
    endWideReport();
    return true;
}

namespace {

// The salesperson's name, as the contact log's chooser shows it; nullopt when the branch
// has no such salesperson.
std::optional<QString> salespersonName(int filial, int vendedor)
{
    store::Query q(companyDatabase(),
                   QStringLiteral("SELECT NOME_VENDE FROM VENDEDOR WHERE FILIAL = :fil AND COD_VENDE = :ven"));
    q.bind(QStringLiteral("fil"), filial);
    q.bind(QStringLiteral("ven"), vendedor);
    q.exec();
    if (q.eof())
        return std::nullopt;
    // q.value(0) is NOME_VENDE, the only column selected; the first matching row is taken.
    return q.value(0).toString();
}

int runAgendaCommand(const ReportArgs& a)
{
    const std::optional<int> vendedor = a.number(QStringLiteral("vendedor"));
    // A missing or non-numeric --vendedor, or a missing --de or --ate, is a usage error with exit
    // code 2. An unknown salesperson, checked below, exits with 1 after its message.
    if (!vendedor || !a.has(QStringLiteral("de")) || !a.has(QStringLiteral("ate")))
        return usageError(a, QStringLiteral("--vendedor, --de e --ate são obrigatórios"));
    AgendaRequest r;
    r.filial = shell::loginContext().Filial;
    r.vendedor = *vendedor;
    // The salesperson is checked before any contact is read, and the name found here is what every
    // page head prints.
    const std::optional<QString> nome = salespersonName(r.filial, r.vendedor);
    if (!nome) {
        desktop::dialogs().messageDlg(QStringLiteral("Vendedor não cadastrado : ") + a.text(QStringLiteral("vendedor")),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return 1;
    }
    r.vendedorNome = *nome;
    r.de = a.text(QStringLiteral("de"));
    r.ate = a.text(QStringLiteral("ate"));
    // When the client bounds are absent, the request keeps its own defaults.
    r.clienteDe = a.text(QStringLiteral("cliente-de"), r.clienteDe);
    r.clienteAte = a.text(QStringLiteral("cliente-ate"), r.clienteAte);
    return printAgenda(r) ? 0 : 1;
}

}  // namespace

void registerAgendaCommand()
{
    // The usage string is more than help text: the command parser takes the --names in it as the
    // only options this report accepts.
    addReportCommand(QStringLiteral("agenda"),
                     QStringLiteral("--vendedor N --de dd/mm/aaaa --ate dd/mm/aaaa [--cliente-de N] [--cliente-ate N]"),
                     runAgendaCommand);
}

}  // namespace reports
