/*
 * Builds the clients-by-equipment listing: list entries from the window or the command line become
 * codes, one joined query reads the matching client units, and the rows are laid out as grouped
 * text pages. printPorEquipamento checks the equipment tables, reads every row into memory and
 * only then opens the wide report, so a failed read leaves no output open. The layout compares
 * each row with the one before through kLevels to pick which heading lines to write. The command
 * line fills the same request as the window and takes the same path.
 */
#include "reports/PorEquipamento.h"

#include <QVariant>
#include <array>
#include <tuple>

#include "contacts/EquipmentTables.h"
#include "desktop/Dialogs.h"
#include "reports/CommandLine.h"
#include "reports/PorVendedor.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "store/Database.h"
#include "store/Query.h"

namespace reports {

namespace {

// Width of the code prefix in the equipment, type, brand and model entries; catalogueEntry pads to
// it and entryCode reads it back.
constexpr int kCatalogueCodeWidth = 4;
constexpr int kVendedorCodeWidth = 6;
// A row goes on a new page when it would fall past the page length minus 6: the group
// lines and the client heading it may bring (six lines at most) still fit the page.
constexpr int kFootLines = 6;

// Reads by the aliases given in readClientesPorEquipamento's SELECT, so the names here and there
// must stay in step.
QString text(const store::Query& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

int number(const store::Query& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toInt();
}

// The grouping levels, outermost first, each with its heading line.
struct Level {
    // Print column of the heading; each level sits three columns right of the one above, so the
    // headings step inward.
    int column;
    const char* label;
    QString ClienteEquipamento::*name;
};

const std::array<Level, 5> kLevels{{
    {1, "Vendedor...: ", &ClienteEquipamento::nomeVende},
    {4, "Equipamento: ", &ClienteEquipamento::nomeEquip},
    {7, "Tipo.......: ", &ClienteEquipamento::nomeTipo},
    {10, "Marca......: ", &ClienteEquipamento::nomeMarca},
    {13, "Modelo.....: ", &ClienteEquipamento::nomeModelo},
}};

// The outermost level at which `row` leaves the group of `last` (kLevels.size(): none).
// The salesperson goes by code, so two salespeople of one name keep their own groups; the
// catalogue levels go by description, so entries of one description group together and
// only the levels that differ are headed again.
std::size_t changedLevel(const ClienteEquipamento* last, const ClienteEquipamento& row)
{
    // No previous row, or another salesperson code, heads every level from the top.
    if (!last || last->codVende != row.codVende)
        return 0;
    // Starts at 1 because level 0 was settled by code above. Example: same salesperson, equipment
    // and type but another brand returns 3, so only brand and model are headed again.
    for (std::size_t level = 1; level < kLevels.size(); ++level)
        if (last->*kLevels[level].name != row.*kLevels[level].name)
            return level;
    return kLevels.size();
}

void pageHead()
{
    CabecalhoPagina(QStringLiteral("RELATORIO DE CLIENTES POR EQUIPAMENTO"), QString());
    nextLine();
}

void writeGroupLines(std::size_t from, const ClienteEquipamento& row)
{
    // A change at one level also reheads every level below it: a new equipment writes equipment,
    // type, brand and model lines.
    for (std::size_t level = from; level < kLevels.size(); ++level) {
        const Level& l = kLevels[level];
        EscreveTexto(printState().currentLine, l.column, QString::fromLatin1(l.label) + row.*l.name);
        nextLine();
    }
    EscreveTexto(printState().currentLine, 16,
                 QStringLiteral("Cliente------------------------------------------ Cidade-------------- Telefone-------"));
    nextLine();
}

void writeClientLine(const ClienteEquipamento& row)
{
    // Writes on the current line without advancing; the layout moves to a new line before each
    // row.
    const int line = printState().currentLine;
    // A code of up to six digits ends its " - " by column 24, before the name at 25.
    EscreveTexto(line, 16, QString::number(row.codCliente) + QStringLiteral(" - "));
    EscreveTexto(line, 25, row.nome);
    EscreveTexto(line, 66, row.cidade);
    EscreveTexto(line, 87, row.telefone);
}

QString catalogueTable(Catalogo catalogo)
{
    switch (catalogo) {
    case Catalogo::Tipo:
        return QStringLiteral("EQUITIPO");
    case Catalogo::Marca:
        return QStringLiteral("EQUIMARC");
    case Catalogo::Modelo:
        break;
    }
    return QStringLiteral("EQUIMODE");
}

}  // namespace

std::optional<int> entryCode(const QString& entry, int width)
{
    // indexOf gives -1 without a dash, so such an entry is read by its first `width` characters.
    const int dash = entry.indexOf(QLatin1Char('-'));
    return typedInteger(dash > width ? entry.left(dash) : entry.left(width));
}

std::optional<PorEquipamentoFiltro> readFiltro(const PorEquipamentoRequest& request)
{
    PorEquipamentoFiltro f;
    f.filial = request.filial;
    // Ties each entry to its width and to the filter field it fills by reference, so the loop
    // writes the codes straight into f.
    const std::array<std::tuple<const QString&, int, int&>, 5> codes{{
        {request.vendedor, kVendedorCodeWidth, f.vendedor},
        {request.equipamento, kCatalogueCodeWidth, f.equipamento},
        {request.tipo, kCatalogueCodeWidth, f.tipo},
        {request.marca, kCatalogueCodeWidth, f.marca},
        {request.modelo, kCatalogueCodeWidth, f.modelo},
    }};
    for (const auto& [entry, width, code] : codes) {
        const std::optional<int> value = entryCode(entry, width);
        // Stops at the first bad entry, in the order salesperson, equipment, type, brand, model;
        // later entries are not read.
        if (!value)
            return std::nullopt;
        code = *value;
    }
    return f;
}

bool equipmentTablesExist()
{
    contacts::registerEquipmentTables();
    const std::shared_ptr<store::Database> db = companyDatabase();
    for (const QString& table : contacts::equipmentTableNames())
        if (!db->tableExists(table))
            return false;
    return true;
}

bool checkEquipmentTables()
{
    if (equipmentTablesExist())
        return true;
    // Shown on each call that finds a table missing; callers stop on false.
    desktop::dialogs().messageDlg(kSemEquipamentos, desktop::MsgKind::Information, desktop::Buttons::Ok);
    return false;
}

QString catalogueEntry(int code, const QString& descricao)
{
    // Zero fill to width 4 pads short codes and never cuts long ones: 7 gives "0007-" plus the
    // description, 12345 gives "12345-" plus it.
    return QStringLiteral("%1-%2").arg(code, kCatalogueCodeWidth, 10, QLatin1Char('0')).arg(descricao);
}

QStringList equipamentoEntries(int filial)
{
    store::Query q(companyDatabase(),
                   QStringLiteral("SELECT COD_EQUIP, DESCRICAO FROM EQUIPTO2 WHERE FILIAL = :fil ORDER BY COD_EQUIP"));
    q.bind(QStringLiteral("fil"), filial);
    QStringList entries{kTodosEquipamentos};
    for (q.exec(); !q.eof(); q.next())
        entries << catalogueEntry(q.value(0).toInt(), q.value(1).toString());
    return entries;
}

QStringList catalogueEntries(Catalogo catalogo)
{
    // The table name is one of the catalogue's own, never the operator's.
    store::Query q(companyDatabase(), QStringLiteral("SELECT CODIGO, DESCRICAO FROM %1 ORDER BY CODIGO")
                                          .arg(catalogueTable(catalogo)));
    // Either leading entry has code 0, which leaves the level unfiltered.
    QStringList entries{catalogo == Catalogo::Marca ? kTodasMarcas : kTodosEquipamentos};
    for (q.exec(); !q.eof(); q.next())
        entries << catalogueEntry(q.value(0).toInt(), q.value(1).toString());
    return entries;
}

QList<ClienteEquipamento> readClientesPorEquipamento(const PorEquipamentoFiltro& filtro)
{
    const std::shared_ptr<store::Database> db = companyDatabase();
    const CliforTable clients(db);
    // Inner joins: a unit whose client, the client's first salesperson (COD_VEND1), equipment,
    // type, brand or model row is missing is not listed.
    QString sql = QStringLiteral(
        "SELECT B.COD_CLIFOR AS CODCLI, B.NOME AS NOMECLI, B.CIDADE AS CIDADECLI, B.TELEFONE1 AS FONECLI, "
        "C.COD_VENDE AS CODVENDE, C.NOME_VENDE AS NOMEVENDE, "
        "D.COD_EQUIP AS CODEQUI, D.DESCRICAO AS NOMEEQUI, E.CODIGO AS CODTIPO, E.DESCRICAO AS NOMETIPO, "
        "F.CODIGO AS CODMARC, F.DESCRICAO AS NOMEMARC, G.CODIGO AS CODMODE, G.DESCRICAO AS NOMEMODE "
        "FROM EQUIPCLI A, ") + clients.name() + QStringLiteral(" B, VENDEDOR C, EQUIPTO2 D, EQUITIPO E, EQUIMARC F, EQUIMODE G "
        "WHERE A.FILIAL = :fil "
        "AND B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR "
        "AND C.FILIAL = B.FILIAL AND C.COD_VENDE = B.COD_VEND1 "
        "AND D.FILIAL = A.FILIAL AND D.COD_EQUIP = A.COD_EQUIP "
        "AND E.CODIGO = D.COD_TIPO AND F.CODIGO = D.COD_MARCA AND G.CODIGO = D.COD_MODELO ");
    // Conditions and bindings both come from this one array, so each nonzero code adds its
    // condition and its bound name together; a code of 0 adds neither.
    const std::array<std::tuple<int, const char*, const char*>, 5> filters{{
        {filtro.vendedor, "ven", "AND C.COD_VENDE = :ven "},
        {filtro.equipamento, "equ", "AND D.COD_EQUIP = :equ "},
        {filtro.tipo, "tip", "AND E.CODIGO = :tip "},
        {filtro.marca, "mar", "AND F.CODIGO = :mar "},
        {filtro.modelo, "mod", "AND G.CODIGO = :mod "},
    }};
    for (const auto& [code, name, condition] : filters)
        if (code != 0)
            sql += QString::fromLatin1(condition);
    // Within a salesperson's name, by his code, so two of one name stay apart; an empty
    // description sorts first on every engine; the last keys keep the order fixed.
    sql += QStringLiteral(
        "ORDER BY C.NOME_VENDE, C.COD_VENDE, COALESCE(D.DESCRICAO, ''), COALESCE(E.DESCRICAO, ''), "
        "COALESCE(F.DESCRICAO, ''), COALESCE(G.DESCRICAO, ''), COALESCE(B.NOME, ''), B.COD_CLIFOR, A.SEQ_EQUIP");
    store::Query q(db, sql);
    q.bind(QStringLiteral("fil"), filtro.filial);
    for (const auto& [code, name, condition] : filters)
        if (code != 0)
            q.bind(QString::fromLatin1(name), code);
    QList<ClienteEquipamento> rows;
    for (q.exec(); !q.eof(); q.next()) {
        ClienteEquipamento r;
        r.codVende = number(q, "CODVENDE");
        r.nomeVende = text(q, "NOMEVENDE");
        r.codEquip = number(q, "CODEQUI");
        r.nomeEquip = text(q, "NOMEEQUI");
        r.codTipo = number(q, "CODTIPO");
        r.nomeTipo = text(q, "NOMETIPO");
        r.codMarca = number(q, "CODMARC");
        r.nomeMarca = text(q, "NOMEMARC");
        r.codModelo = number(q, "CODMODE");
        r.nomeModelo = text(q, "NOMEMODE");
        r.codCliente = number(q, "CODCLI");
        r.nome = text(q, "NOMECLI");
        r.cidade = text(q, "CIDADECLI");
        r.telefone = text(q, "FONECLI");
        rows << r;
    }
    return rows;
}

void layoutClientesPorEquipamento(const QList<ClienteEquipamento>& rows)
{
    // Points into rows, which the loop leaves unchanged, to compare each row with the one before.
    const ClienteEquipamento* last = nullptr;
    for (const ClienteEquipamento& row : rows) {
        // The first row starts a page whatever the page length.
        nextLine();
        const PrintState& state = printState();
        // Example: with a page length of 66 a new page starts once the current line passes 60.
        if (!last || state.currentLine > state.pageLength - kFootLines)
            pageHead();
        // Taken after any page head, so a group that changes on a new page gets its lines under
        // the head.
        const std::size_t level = changedLevel(last, row);
        if (level < kLevels.size())
            writeGroupLines(level, row);
        writeClientLine(row);
        last = &row;
    }
}

bool printPorEquipamento(const PorEquipamentoFiltro& filtro)
{
    QList<ClienteEquipamento> rows;
    try {
        // The check and the read share the try, so an exception from either goes to showReadError
        // and gives false.
        if (!checkEquipmentTables())
            return false;
        rows = readClientesPorEquipamento(filtro);
    } catch (const std::exception& e) {
        showReadError(e);
        return false;
    }
    // Zero rows still open and close the report and return true.
    beginWideReport();
    layoutClientesPorEquipamento(rows);
    endWideReport();
    return true;
}

namespace {

// A number stands for the list's entry of that code (so wide codes keep every digit);
// anything else is refused as the window refuses a typed entry.
QString optionEntry(const ReportArgs& a, const char* option, bool vendedor = false)
{
    const QString name = QString::fromLatin1(option);
    // A number becomes a code-only entry, "12345-" for --tipo 12345, so entryCode keeps all five
    // digits instead of cutting to four.
    const std::optional<int> code = a.number(name);
    if (!code)
        return a.text(name, QStringLiteral("0"));
    return vendedor ? vendedorEntry(*code, QString()) : catalogueEntry(*code, QString());
}

int runPorEquipamentoCommand(const ReportArgs& a)
{
    PorEquipamentoRequest r;
    r.vendedor = optionEntry(a, "vendedor", true);
    r.equipamento = optionEntry(a, "equipamento");
    r.tipo = optionEntry(a, "tipo");
    r.marca = optionEntry(a, "marca");
    r.modelo = optionEntry(a, "modelo");
    const std::optional<PorEquipamentoFiltro> filtro = readFiltro(r);
    // Exit code 1 for a refused entry or a failed print, 0 once printed.
    if (!filtro)
        return 1;
    return printPorEquipamento(*filtro) ? 0 : 1;
}

}  // namespace

void registerPorEquipamentoCommand()
{
    addReportCommand(QStringLiteral("porequipamento"),
                     QStringLiteral("[--vendedor N] [--equipamento N] [--tipo N] [--marca N] [--modelo N]"),
                     runPorEquipamentoCommand);
}

}  // namespace reports
