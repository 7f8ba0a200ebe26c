/*
 * Prints the full client register of a branch. readCadastroCompleto turns the typed request into a
 * filter, or refuses it with a message. printCadastroCompleto opens the output, logs the printing,
 * and drives walk. walk moves a table cursor through the branch's rows in name or code order and
 * hands each row that passes printed to writeClient, and pageHead writes the heading block
 * whenever the next client's lines would not fit. A read error during the walk is caught, and the
 * page is still flushed and the output closed.
 */
#include "reports/CadastroCompleto.h"

#include <QVariant>

#include "clifor/Location.h"
#include "common/ActivityLog.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "reports/CommandLine.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "store/Table.h"

namespace reports {

namespace {

// Name of the register index used for the name order; the code order passes an empty index name
// instead.
const QString kNameIndex = QStringLiteral("Nome do Cliente/Fornecedo");
// The five lines of a client and the line before them.
constexpr int kClientLines = 5;

void refuse(const QString& message)
{
    desktop::dialogs().messageDlg(message, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// A filled date box read as a date; nullopt inside when it holds nothing. False when it
// holds something that is not a date (the message is shown).
bool readFilledDate(const QString& text, std::optional<QDate>& date)
{
    // There are three outcomes: an empty box clears the date and succeeds, text that is not a date
    // shows the message and fails, and anything else stores the date.
    const desktop::Reading<QDate> typed = desktop::readDate(text);
    if (typed.isEmpty()) {
        date.reset();
        return true;
    }
    if (!typed.hasValue()) {
        refuse(notADateMessage(text.trimmed()));
        return false;
    }
    date = typed.value;
    return true;
}

QString text(const store::Table& t, const char* field)
{
    // A null field gives an empty string instead of whatever a null QVariant would convert to.
    const QVariant v = t.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

QString sixDigits(const QVariant& v)
{
    // Pads with zeros to six digits: code 42 prints as "000042".
    return QString::asprintf("%6.6d", v.toInt());
}

QString shortDate(const QVariant& v)
{
    return desktop::formatDate(v.toDate());
}

// "%14.2n": two decimals, thousands grouped, right-aligned in 14.
QString money(const QVariant& v)
{
    // Text longer than 14 characters is kept whole, since rightJustified does not cut by default.
    return desktop::formatDecimal(v.toDouble(), 2).rightJustified(14, QLatin1Char(' '));
}

void write(int column, const QString& value)
{
    EscreveTexto(printState().currentLine, column, value);
}

void pageHead()
{
    CabecalhoPagina(QStringLiteral("RELATORIO DE ") + QStringLiteral("CLIENTES"), QString());
    struct Heading {
        int column;
        const char* text;
    };
    // Five heading lines, one for each of the five lines writeClient writes per client; each item
    // is a starting column and its text.
    const QList<QList<Heading>> lines{
        {{1, "CODIGO"}, {8, "NOME"}, {49, "ENDERECO"}, {90, "CIDADE"}, {111, "CEP"}, {121, "UF"}, {124, "DAT.CAD."}},
        {{8, "FANTASIA"}, {49, "ENDERECO COBRANCA"}, {90, "CIDADE COBRANCA"}, {111, "CEP COBR."}, {122, "UF"},
         {125, "COD.CONC"}},
        {{8, "CGC"}, {26, "INSCRICAO EST."}, {41, "CX.POST"}, {49, "ENDERECO ENTREGA"}, {90, "CIDADE ENTREGA"},
         {111, "CEP ENTR."}, {122, "UF"}},
        {{8, "ICM"}, {14, "TELE"}, {29, "FAX"}, {44, "TELEFONE-1"}, {59, "TELEFONE-2"}, {73, "ULT.COMPR."},
         {91, "VALOR COMPR."}, {112, "COMPRA MAIOR"}},
        {{8, "COMIS"}, {14, "VEND.1"}, {21, "VEND.2"}, {28, "REGIAO"}, {35, "BANCO"}, {44, "CONTATO"},
         {65, "OBSERVACOES"}},
    };
    for (const QList<Heading>& line : lines) {
        nextLine();
        for (const Heading& h : line)
            write(h.column, QString::fromLatin1(h.text));
    }
    // After the headings come a line of dashes and a blank line, so a page head takes seven
    // nextLine steps beyond CabecalhoPagina's own.
    writeDashes(nextLine());
    nextLine();  // the empty line before the first client
}

void writeClient(const store::Table& t)
{
    // Each of the five blocks starts with nextLine, so writing a client moves the current line
    // down by exactly five, which is what kClientLines budgets for.
    nextLine();
    write(1, sixDigits(t.value(QStringLiteral("Cod_Clifor"))));
    write(8, text(t, "NOME"));
    // The street is trimmed before its number is appended, so padding in ENDERECO does not
    // separate them.
    write(49, text(t, "ENDERECO").trimmed() + text(t, "NUMERO"));
    write(89, text(t, "CIDADE"));
    write(111, text(t, "COD_CEPEND"));
    write(120, text(t, "ESTADO"));
    write(123, shortDate(t.value(QStringLiteral("DATA_CAD"))));

    nextLine();
    write(8, text(t, "FANTASIA"));
    write(49, text(t, "END_COB").trimmed() + text(t, "NUM_COB"));
    write(90, text(t, "CID_COB"));
    write(111, text(t, "COD_CEPCOB"));
    write(122, text(t, "EST_COB"));

    nextLine();
    write(8, text(t, "CGC"));
    write(27, text(t, "INSC_EST"));
    write(49, text(t, "END_ENT"));
    write(90, text(t, "CID_ENT"));
    write(111, text(t, "COD_CEPENT"));
    write(122, text(t, "EST_ENT"));

    nextLine();
    write(28, text(t, "FAX"));
    write(43, text(t, "DDDFone1") + text(t, "TELEFONE1"));
    write(58, text(t, "DDDFone2") + text(t, "TELEFONE2"));
    // The date fills columns 73 to 82; the value starts two columns on, so even a value
    // that fills its 14 columns keeps a blank between them and ends before the next one.
    write(73, shortDate(t.value(QStringLiteral("DATA_ULTC"))));
    // 84 plus 14 ends at 97, and 103 plus 14 ends at 116, so the two amounts do not overlap when
    // each fits its width.
    write(84, money(t.value(QStringLiteral("VALOR_ULTC"))));
    write(103, money(t.value(QStringLiteral("MAIOR_COM"))));

    nextLine();
    write(13, sixDigits(t.value(QStringLiteral("Cod_Vend1"))));
    write(43, text(t, "NOM_CONTAT"));
    write(64, text(t, "OBSERVACAO"));
}

bool printed(const store::Table& t, const CadastroCompletoFiltro& f)
{
    if (!f.imprimirInativos && !t.value(QStringLiteral("Ativo")).toBool())
        return false;
    // The date test runs only when both ends are set; readCadastroCompleto stores them only as a
    // pair.
    if (f.dataInicial && f.dataFinal) {
        // A client without a registration date lies before any date.
        const QDate cadastro = t.value(QStringLiteral("DATA_CAD")).toDate();
        if (!cadastro.isValid() || cadastro < *f.dataInicial || cadastro > *f.dataFinal)
            return false;
    }
    return true;
}

// Walks the branch's rows from the range's start to its end, calling `client` for each.
template <class Client>
void walk(const CadastroCompletoFiltro& f, Client client)
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table t(clifor::databaseFor(QStringLiteral("CLIFOR.DB"), ctx), QStringLiteral("CLIFOR.DB"));
    const bool byName = f.ordem == OrdemCadastro::Alfabetica;
    t.setIndexName(byName ? kNameIndex : QString());
    t.open();
    // The range keeps the cursor inside the branch, and findNearest places it at the first row at
    // or after the start key.
    t.setRange({f.filial}, {f.filial});
    const QString foldedStart = store::foldKey(f.nomeInicial);
    const QString foldedEnd = store::foldKey(f.nomeFinal);
    if (byName)
        t.findNearest({f.filial, f.nomeInicial});
    else
        t.findNearest({f.filial, f.codigoInicial});
    // Nothing at or after the start: the cursor stands on the branch's last row, which
    // lies before it.
    if (!t.eof()) {
        // Uses the same folding as the end test, so the start check agrees with the order the
        // index keeps.
        const bool beforeStart = byName ? store::foldKey(text(t, "NOME")) < foldedStart
                                        : t.value(QStringLiteral("Cod_Clifor")).toInt() < f.codigoInicial;
        if (beforeStart)
            return;
    }
    for (; !t.eof(); t.next()) {
        // Leaving the branch ends the walk, as does passing the end of the range below.
        if (t.value(QStringLiteral("Filial")).toInt() != f.filial)
            break;
        const int code = t.value(QStringLiteral("Cod_Clifor")).toInt();
        if (byName) {
            // The end compares as the index orders, without letter case or accents: a name
            // in lower case inside the range does not end the walk early.
            if (store::foldKey(text(t, "NOME")) > foldedEnd)
                break;
            // In name order the codes are not sorted, so a code outside the range only skips that
            // row and the walk goes on to the end name. For example, codes 10 to 20 with names A
            // to Z visit every name and print only those codes.
            if (code < f.codigoInicial || code > f.codigoFinal)
                continue;
        } else if (code > f.codigoFinal) {
            break;
        }
        if (printed(t, f))
            client(t);
    }
}

}  // namespace

std::optional<CadastroCompletoFiltro> readCadastroCompleto(const CadastroCompletoRequest& r)
{
    CadastroCompletoFiltro f;
    f.filial = r.filial;
    // Any order text other than the two constants, empty included, is refused before the codes are
    // read.
    if (r.ordem == kOrdemAlfabetica) {
        f.ordem = OrdemCadastro::Alfabetica;
    } else if (r.ordem == kOrdemCodigo) {
        f.ordem = OrdemCadastro::Codigo;
    } else {
        refuse(kSelecioneOrdem);
        return std::nullopt;
    }
    f.nomeInicial = r.nomeInicial;
    f.nomeFinal = r.nomeFinal;
    // No refuse call here: the standard conversion message for a bad code is left to typedInteger.
    const std::optional<int> de = typedInteger(r.codigoInicial);
    if (!de)
        return std::nullopt;
    const std::optional<int> ate = typedInteger(r.codigoFinal);
    if (!ate)
        return std::nullopt;
    if (*de > *ate) {
        refuse(kCodigoInicialMaior);
        return std::nullopt;
    }
    f.codigoInicial = *de;
    f.codigoFinal = *ate;
    std::optional<QDate> dataDe, dataAte;
    if (!readFilledDate(r.dataInicial, dataDe) || !readFilledDate(r.dataFinal, dataAte))
        return std::nullopt;
    // With only one date box filled, neither end is stored and no date filter applies; the
    // start-after-end check runs only on a full pair.
    if (dataDe && dataAte) {
        if (*dataDe > *dataAte) {
            refuse(kDataInicialMaior);
            return std::nullopt;
        }
        f.dataInicial = dataDe;
        f.dataFinal = dataAte;
    }
    f.imprimirInativos = r.imprimirInativos;
    return f;
}

bool printCadastroCompleto(const CadastroCompletoFiltro& filtro)
{
    PrintState& state = printState();
    state.pageNumber = 0;
    state.pageLength = state.linesChosen;
    state.pageWidth = kWideReport;
    state.currentLine = 99;
    AbreRelatorio();
    LimpaPagina();
    const shell::LoginContext& ctx = shell::loginContext();
    // The log entry is written before the walk, so it is recorded even when reading fails.
    common::GravaLog(ctx.Filial, QStringLiteral("FoRelCadCliFor"), QStringLiteral("R"), ctx.Usuario, QString(),
                     kCadastroCompletoCaption);
    bool ok = true;
    try {
        walk(filtro, [&state](const store::Table& t) {
            // A client whose five lines would not fit the page starts the next one.
            if (state.currentLine > state.pageLength - kClientLines)
                pageHead();
            writeClient(t);
        });
    } catch (const std::exception& e) {
        showReadError(e);
        ok = false;
    }
    // These run after the try block, so the page is flushed and the output closed whether the walk
    // finished or threw.
    ImprimePagina();
    FechaRelatorio();
    return ok;
}

namespace {

int runCadastroCompletoCommand(const ReportArgs& a)
{
    CadastroCompletoRequest r;
    r.filial = shell::loginContext().Filial;
    const QString ordem = a.text(QStringLiteral("ordem"));
    // The command's lowercase words map to the window's order constants; anything else is a usage
    // error with exit code 2.
    if (ordem == QLatin1String("alfabetica"))
        r.ordem = kOrdemAlfabetica;
    else if (ordem == QLatin1String("codigo"))
        r.ordem = kOrdemCodigo;
    else
        return usageError(a, QStringLiteral("--ordem é alfabetica ou codigo"));
    r.nomeInicial = a.text(QStringLiteral("nome-inicial"), r.nomeInicial);
    r.nomeFinal = a.text(QStringLiteral("nome-final"), r.nomeFinal);
    r.codigoInicial = a.text(QStringLiteral("codigo-inicial"), r.codigoInicial);
    r.codigoFinal = a.text(QStringLiteral("codigo-final"), r.codigoFinal);
    r.dataInicial = a.text(QStringLiteral("data-inicial"));
    r.dataFinal = a.text(QStringLiteral("data-final"));
    // An absent --inativos means S, matching the request's default of printing inactive clients.
    const QString inativos = a.text(QStringLiteral("inativos"), QStringLiteral("S"));
    if (inativos != QLatin1String("S") && inativos != QLatin1String("N"))
        return usageError(a, QStringLiteral("--inativos é S ou N"));
    r.imprimirInativos = inativos == QLatin1String("S");
    const std::optional<CadastroCompletoFiltro> filtro = readCadastroCompleto(r);
    if (!filtro)
        return 1;
    return printCadastroCompleto(*filtro) ? 0 : 1;
}

}  // namespace

void registerCadastroCompletoCommand()
{
    addReportCommand(QStringLiteral("cadastro"),
                     QStringLiteral("--ordem alfabetica|codigo [--nome-inicial T] [--nome-final T] "
                                    "[--codigo-inicial N] [--codigo-final N] [--data-inicial dd/mm/aaaa] "
                                    "[--data-final dd/mm/aaaa] [--inativos S|N]"),
                     runCadastroCompletoCommand);
}

}  // namespace reports
