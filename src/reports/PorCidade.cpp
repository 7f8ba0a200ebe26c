/*
 * Prints the branch's clients grouped by city, or by state and then city, as a text report.
 * readPorCidade turns the typed request into a PorCidadeFiltro and refuses inverted ranges with an
 * error dialog. printPorCidade opens the clients table on an index that matches the grouping,
 * filters there by code, city set and branch, and passes each row to Listing. Listing applies the
 * folded city and name ranges, the state and the active flag, then writes the group lines, the
 * two-line row and the page heads. The command-line entry builds the same request from options and
 * runs both steps.
 */
#include "reports/PorCidade.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include "clifor/Location.h"
#include "clifor/Tables.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "reports/CommandLine.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "store/Condition.h"
#include "store/Fold.h"
#include "store/Query.h"
#include "store/Table.h"

namespace reports {

namespace {

// No client has these: the first client always starts a state and a city.
const QString kNoState = QStringLiteral("YY");
const QString kNoCity = QStringLiteral("  /");

void refuse(const QString& message)
{
    desktop::dialogs().messageDlg(message, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

QString text(const store::Table& t, const char* field)
{
    const QVariant v = t.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// The installations whose listing shows the client's credit concept.
bool showsConcept(int fatModNf)
{
    return fatModNf == 132 || fatModNf == 277;
}

// A range of names or cities, both ends included, compared as the register's orders
// compare them: without letter case or accents, so "ÁGUAS LINDAS" lies between "" and
// "zzz…" as "AGUAS LINDAS" does.
class FoldedRange {
public:
    // The ends are folded once here and each value is folded per call, so with start "a" and end
    // "c" the value "Bá" folds like "BA" and lies inside.
    FoldedRange(const QString& start, const QString& end) : start_(store::foldKey(start)), end_(store::foldKey(end)) {}
    bool contains(const QString& value) const
    {
        const QString folded = store::foldKey(value);
        return folded >= start_ && folded <= end_;
    }

private:
    QString start_, end_;
};

class Listing {
public:
    explicit Listing(const PorCidadeFiltro& f)
        : f_(f), concept_(showsConcept(shell::loginContext().FatModNf)), cidades_(f.cidadeInicial, f.cidadeFinal),
          nomes_(f.nomeInicial, f.nomeFinal)
    {
    }

    // The checks run in order, and a row that fails any of them writes nothing and leaves the line
    // and the group state untouched.
    void row(const store::Table& t)
    {
        // A client without a city or a name (an empty column) is never in a range.
        if (t.value(QStringLiteral("CIDADE")).isNull() || t.value(QStringLiteral("NOME")).isNull())
            return;
        if (!cidades_.contains(text(t, "CIDADE")) || !nomes_.contains(text(t, "NOME")))
            return;
        const QString estado = text(t, "ESTADO");
        if (!f_.estado.isEmpty() && estado != f_.estado)
            return;
        if (!f_.imprimirInativos && !t.value(QStringLiteral("Ativo")).toBool())
            return;
        const QString cidade = text(t, "CIDADE");
        // Every row first advances the line, and that step can start a new page whose head comes
        // before the group lines.
        nextLineOrHead();
        // A new state writes its state line and its first city line, and sets lastCity_ so the
        // city check below does not write that city a second time.
        if (f_.separarPorEstado && estado != lastState_) {
            if (lastState_ != kNoState)
                nextLineOrHead();
            write(1, QStringLiteral("ESTADO: ") + estado);
            lastState_ = estado;
            nextLineOrHead();
            write(3, cityLine(cidade, estado));
            lastCity_ = cidade + estado;
            nextLineOrHead();
        }
        // The key joins city and state, so "SANTOS" in SP and in another state are two groups even
        // when they arrive one after the other.
        if (cidade + estado != lastCity_) {
            if (lastCity_ != kNoCity)
                nextLineOrHead();
            write(3, cityLine(cidade, estado));
            lastCity_ = cidade + estado;
            nextLineOrHead();
        }
        // Zero-pads the code to six digits: 42 prints as "000042".
        write(5, QString::asprintf("%6.6d", t.value(QStringLiteral("Cod_Clifor")).toInt()));
        write(12, text(t, "NOME"));
        write(53, text(t, "DDDFone1"));
        write(58, text(t, "TELEFONE1"));
        write(74, text(t, "NOM_CONTAT"));
        write(91, text(t, "ENDERECO") + QStringLiteral(", ") + text(t, "NUMERO"));
        // A plain nextLine with no page check, so a row's two lines are never split by a page
        // head.
        nextLine();  // the second line stays with the first
        write(53, text(t, "BAIRRO"));
        write(74, text(t, "CGC"));
        write(91, text(t, "INSC_EST"));
        if (concept_)
            write(109, conceptMessage(t.value(QStringLiteral("Cod_Conc"))).left(15));
        write(126, desktop::formatDate(t.value(QStringLiteral("DATA_ULTC")).toDate()));
    }

private:
    static QString cityLine(const QString& cidade, const QString& estado)
    {
        return QStringLiteral("CIDADE: ") + cidade + QStringLiteral(" / ") + estado;
    }
    static void write(int column, const QString& value) { EscreveTexto(printState().currentLine, column, value); }

    void nextLineOrHead()
    {
        nextLine();
        if (pageFull())
            pageHead();
    }

    // The column heads are placed at the same columns that row() writes to, and the CONC head
    // appears only when the concept column is printed.
    void pageHead()
    {
        CabecalhoPagina(QStringLiteral("RELATORIO DE CLIENTES POR CIDADE: "), QString());
        nextLine();
        write(5, QStringLiteral("CODIGO"));
        write(12, QStringLiteral("NOME"));
        write(53, QStringLiteral("TELEFONE"));
        write(74, QStringLiteral("CONTATO"));
        write(91, QStringLiteral("ENDERECO"));
        nextLine();
        write(53, QStringLiteral("BAIRRO"));
        write(74, QStringLiteral("CGC"));
        write(91, QStringLiteral("INS.ESTADUAL"));
        if (concept_)
            write(109, QStringLiteral("CONC"));
        write(126, QStringLiteral("ULT.COMPRA"));
        writeDashes(nextLine());
        nextLine();
    }

    // The concept's screen message, read once per concept.
    QString conceptMessage(const QVariant& code)
    {
        // Every looked-up code is cached, including one with no Conceito row or a null message (as
        // ""), so each code is queried at most once per listing.
        if (code.isNull())
            return {};
        const int c = code.toInt();
        const auto known = concepts_.constFind(c);
        if (known != concepts_.constEnd())
            return *known;
        store::Query q(clifor::databaseFor(QStringLiteral("Conceito.DB"), shell::loginContext()),
                       QStringLiteral("SELECT MSG_TELA FROM Conceito WHERE Cod_Conc = :conc"));
        q.bind(QStringLiteral("conc"), c);
        q.exec();
        const QString message = q.eof() || q.value(0).isNull() ? QString() : q.value(0).toString();
        concepts_.insert(c, message);
        return message;
    }

    const PorCidadeFiltro& f_;
    const bool concept_;
    const FoldedRange cidades_;
    const FoldedRange nomes_;
    QString lastState_ = kNoState;
    QString lastCity_ = kNoCity;
    QHash<int, QString> concepts_;
};

}  // namespace

// True only when something is selected and the register has a city outside the selection; list
// {A,B} with selection {A,B} gives false, with {A} gives true. Choosing every city therefore adds
// no IN condition.
bool filtraCidades(const QStringList& selecionadas, const QStringList& daLista)
{
    if (selecionadas.isEmpty())
        return false;
    const QSet<QString> picked(selecionadas.cbegin(), selecionadas.cend());
    for (const QString& cidade : daLista)
        if (!picked.contains(cidade))
            return true;
    return false;
}

std::optional<PorCidadeFiltro> readPorCidade(const PorCidadeRequest& r)
{
    PorCidadeFiltro f;
    f.filial = r.filial;
    // A code that is not a whole number ends the request here, before any range is compared.
    const std::optional<int> de = typedInteger(r.codigoInicial);
    if (!de)
        return std::nullopt;
    const std::optional<int> ate = typedInteger(r.codigoFinal);
    if (!ate)
        return std::nullopt;
    // Checked in this order: codes, then folded cities, then folded names; only the first inverted
    // range is shown.
    const struct {
        bool after;
        const QString& message;
    } ranges[] = {
        {*de > *ate, kCodigoInicialMaior},
        {store::foldKey(r.cidadeInicial) > store::foldKey(r.cidadeFinal), kCidadeInicialMaior},
        {store::foldKey(r.nomeInicial) > store::foldKey(r.nomeFinal), kNomeInicialMaior},
    };
    for (const auto& range : ranges) {
        if (range.after) {
            refuse(range.message);
            return std::nullopt;
        }
    }
    f.codigoInicial = *de;
    f.codigoFinal = *ate;
    f.cidadeInicial = r.cidadeInicial;
    f.cidadeFinal = r.cidadeFinal;
    f.nomeInicial = r.nomeInicial;
    f.nomeFinal = r.nomeFinal;
    f.estado = r.estado;
    f.imprimirInativos = r.imprimirInativos;
    f.separarPorEstado = r.separarPorEstado;
    // f.cidades stays empty unless the selection really narrows the list.
    if (filtraCidades(r.cidadesSelecionadas, r.cidadesDaLista))
        f.cidades = r.cidadesSelecionadas;
    return f;
}

QStringList cidadesDoCadastro()
{
    const std::shared_ptr<store::Database> db = companyDatabase();
    const CliforTable clients(db);
    store::Query q(db, QStringLiteral("SELECT CIDADE FROM %1 GROUP BY CIDADE ORDER BY CIDADE").arg(clients.name()));
    q.exec();
    QStringList cidades;
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull() && !q.value(0).toString().isEmpty())
            cidades << q.value(0).toString();
    return cidades;
}

bool printPorCidade(const PorCidadeFiltro& f)
{
    PrintState& state = printState();
    state.pageNumber = 0;
    state.pageLength = state.linesChosen;
    state.pageWidth = kPorCidadeWidth;
    state.currentLine = 99;
    bool ok = true;
    try {
        using store::Condition;
        store::Table t(clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext()),
                       QStringLiteral("CLIFOR.DB"));
        // The grouping in Listing depends on row order: by state it needs state-city-name,
        // otherwise city-state-name, or groups would repeat.
        t.setIndexName(QString::fromLatin1(f.separarPorEstado ? clifor::kStateCityNameIndex
                                                               : clifor::kCityStateNameIndex));
        t.open();
        // The city and name ranges are compared folded as each row is read (Listing).
        Condition c = Condition::ge(QStringLiteral("Cod_Clifor"), f.codigoInicial) &&
                      Condition::le(QStringLiteral("Cod_Clifor"), f.codigoFinal) &&
                      Condition::notNull(QStringLiteral("CIDADE")) && Condition::notNull(QStringLiteral("NOME"));
        // The cities go into an IN condition only when readPorCidade kept a selection.
        if (!f.cidades.isEmpty()) {
            QVariantList cidades;
            for (const QString& cidade : f.cidades)
                cidades << cidade;
            c = c && Condition::in(QStringLiteral("CIDADE"), cidades);
        }
        t.setFilter(c);
        // Both ends are the branch, so only rows of f.filial are read.
        t.setRange({f.filial}, {f.filial});
        AbreRelatorio();
        LimpaPagina();
        Listing listing(f);
        for (t.first(); !t.eof(); t.next())
            listing.row(t);
    } catch (const std::exception& e) {
        // On a read error the report is still closed, and the partial page is printed first, and
        // the result is false.
        showReadError(e);
        ok = false;
    }
    ImprimePagina();
    FechaRelatorio();
    return ok;
}

namespace {

int runPorCidadeCommand(const ReportArgs& a)
{
    PorCidadeRequest r;
    // The branch comes from the login context, not from the request's default.
    r.filial = shell::loginContext().Filial;
    r.codigoInicial = a.text(QStringLiteral("codigo-inicial"), r.codigoInicial);
    r.codigoFinal = a.text(QStringLiteral("codigo-final"), r.codigoFinal);
    r.cidadeInicial = a.text(QStringLiteral("cidade-inicial"), r.cidadeInicial);
    r.cidadeFinal = a.text(QStringLiteral("cidade-final"), r.cidadeFinal);
    r.nomeInicial = a.text(QStringLiteral("nome-inicial"), r.nomeInicial);
    r.nomeFinal = a.text(QStringLiteral("nome-final"), r.nomeFinal);
    r.estado = a.text(QStringLiteral("estado"));
    // Each flag takes only an uppercase S or N, and an absent option keeps the request's default.
    for (const auto& [option, flag] : {std::pair{"inativos", &r.imprimirInativos},
                                       std::pair{"por-estado", &r.separarPorEstado}}) {
        const QString name = QString::fromLatin1(option);
        if (!a.has(name))
            continue;
        const QString value = a.text(name);
        if (value != QLatin1String("S") && value != QLatin1String("N"))
            return usageError(a, QStringLiteral("--%1 é S ou N").arg(name));
        *flag = value == QLatin1String("S");
    }
    if (a.has(QStringLiteral("cidades"))) {
        // Cities are separated by ';' and empty pieces are dropped. The register's cities are read
        // only in this case, so filtraCidades can tell whether the choice covers them all.
        r.cidadesSelecionadas = a.text(QStringLiteral("cidades")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        r.cidadesDaLista = cidadesDoCadastro();
    }
    const std::optional<PorCidadeFiltro> filtro = readPorCidade(r);
    // A refused range returns 1, not the usage code 2, since readPorCidade has already shown its
    // message.
    if (!filtro)
        return 1;
    return printPorCidade(*filtro) ? 0 : 1;
}

}  // namespace

void registerPorCidadeCommand()
{
    addReportCommand(QStringLiteral("porcidade"),
                     QStringLiteral("[--codigo-inicial N] [--codigo-final N] [--cidade-inicial T] "
                                    "[--cidade-final T] [--nome-inicial T] [--nome-final T] [--estado UF] "
                                    "[--inativos S|N] [--por-estado S|N] [--cidades \"CIDADE A;CIDADE B\"]"),
                     runPorCidadeCommand);
}

}  // namespace reports
