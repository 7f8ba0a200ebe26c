/*
 * Reads the filter fields' typed values, answering a bad one with an error dialog and an empty
 * result, and gives the listings their table access and 132-column page steps. The page steps
 * share printState(): beginWideReport sets the page length, width, current line and page number;
 * nextLine and pageFull move and test the current line; endWideReport outputs and closes.
 */
#include "reports/ReportSteps.h"

#include "common/StoreError.h"
#include "common/TextRoutines.h"
#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "desktop/Dialogs.h"
#include "reports/TextReport.h"
#include "clifor/Location.h"
#include "shell/LoginContext.h"
#include "store/Database.h"

namespace reports {

namespace {

void refuse(const QString& message)
{
    desktop::dialogs().messageDlg(message, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

}  // namespace

QString notADateMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

std::optional<int> typedInteger(const QString& text)
{
    const desktop::Reading<qint64> value = desktop::readInteger(text);
    if (!value.hasValue()) {
        refuse(common::notAnIntegerMessage(text));
        return std::nullopt;
    }
    return int(value.value);
}

std::optional<QDate> typedDate(const QString& text)
{
    const QDate date = desktop::parseDate(text);
    if (!date.isValid()) {
        refuse(notADateMessage(text));
        return std::nullopt;
    }
    return date;
}

void showReadError(const std::exception& e)
{
    common::showStoreError(QStringLiteral("Erro ao ler os dados do relatório : "), e);
}

std::shared_ptr<store::Database> companyDatabase()
{
    return store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
}

CliforTable::CliforTable(std::shared_ptr<store::Database> company)
    : company_(std::move(company)), name_(QStringLiteral("CLIFOR"))
{
    // The pointers are compared, not the directories: only a separate database object for
    // CLIFOR.DB is attached, and name_ then reads "<alias>.clifor".
    const std::shared_ptr<store::Database> clients =
        clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    if (clients == company_)
        return;
    attached_ = company_->attach(clients->directory());
    name_ = attached_ + QStringLiteral(".clifor");
}

CliforTable::~CliforTable()
{
    if (attached_.isEmpty())
        return;
    try {
        company_->detach(attached_);
    } catch (const std::exception&) {
        // the listing is read; a directory left attached costs nothing more
    }
}

void beginWideReport()
{
    PrintState& state = printState();
    state.pageLength = state.linesChosen;
    state.pageWidth = kWideReport;
    state.currentLine = 99;
    state.pageNumber = 0;
    AbreRelatorio();
    LimpaPagina();
}

void endWideReport()
{
    EscreveTexto(nextLine(), 1, kNormal);
    ImprimePagina();
    FechaRelatorio();
}

int nextLine()
{
    return ++printState().currentLine;
}

bool pageFull()
{
    const PrintState& state = printState();
    return state.currentLine > state.pageLength - 4;
}

void writeDashes(int line)
{
    EscreveTexto(line, 1, QString(printState().pageWidth, QLatin1Char('-')));
}

void writeSalesperson(int line, const QString& nomeVende)
{
    EscreveTexto(line, 1, QStringLiteral("Vendedor: ") + nomeVende);
}

void writeNoteLines(const QStringList& lines, int column, const std::function<void()>& head)
{
    // The first line is written where the caller left the current line; only later ones advance,
    // and they may start a new page first.
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            nextLine();
            if (pageFull())
                head();
        }
        EscreveTexto(printState().currentLine, column, lines[i]);
    }
}

}  // namespace reports
