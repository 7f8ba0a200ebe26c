/*
 * Serves the register window's side data. ClientNotes holds a cursor on ObserCli.db filtered to
 * one client. Its calls run in order: text() to show the memo, prepare() to lock the row when the
 * text changed, write() to post, and cancel() or the destructor to drop an unposted edit.
 * paymentTerm and paymentTermEntries read Vencto through an alias, and chosenTerm picks one row
 * per code for the branch. The other functions each run one query for a lookup list, a credit
 * concept or bank "041".
 */
#include "clifor/RegisterData.h"

#include <QMap>

#include "clifor/Register.h"
#include "common/RecordLock.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

namespace {

// Memo column of ObserCli.db.
const QString kMemo = QStringLiteral("Observacao");

PaymentTerm termOf(const store::Query& q)
{
    PaymentTerm t;
    t.filial = q.value("Filial").toInt();
    // Reads the ten day columns; a null day converts to 0.
    for (int i = 1; i <= 10; ++i)
        t.days << q.value(QStringLiteral("Vct_Venc%1").arg(i)).toInt();
    t.firstShare = q.value("Vct_Perc1").toDouble();
    return t;
}

// Of the rows of one code, the branch's own, else the first (lowest branch).
const PaymentTerm* chosenTerm(const QList<PaymentTerm>& terms, int filial)
{
    // Relies on the rows being ordered by Filial, so that front() is the lowest branch. The
    // pointer points into `terms` and is valid only while that list lives.
    for (const PaymentTerm& t : terms) {
        if (t.filial == filial)
            return &t;
    }
    return terms.isEmpty() ? nullptr : &terms.front();
}

}  // namespace

ClientNotes::ClientNotes(std::shared_ptr<store::Database> db, int filial, int code)
    : table_(std::make_unique<store::Table>(std::move(db), QStringLiteral("ObserCli.db"))), filial_(filial), code_(code)
{
    // Opening, filtering and moving to the first row leave the cursor on the client's first row,
    // or on an empty set.
    table_->open();
    table_->setFilter(store::Condition::eq(QStringLiteral("Filial"), filial) &&
                      store::Condition::eq(QStringLiteral("Cod_CliFor"), code));
    table_->first();
}

ClientNotes::~ClientNotes()
{
    // An edit or insert left unposted is cancelled here, which releases its lock.
    cancel();
}

bool ClientNotes::hasRow() const
{
    // Both eof and bof at once means the filtered set is empty.
    return !(table_->eof() && table_->bof());
}

QString ClientNotes::text() const
{
    return hasRow() ? table_->value(kMemo).toString() : QString();
}

bool ClientNotes::prepare(const QString& text)
{
    // Any state other than Browse means an earlier prepare() or write() already holds the row, so
    // it is not locked again.
    if (table_->state() != store::CursorState::Browse)
        return true;
    // Re-reads the row so that the comparison uses the stored memo.
    table_->first();  // as it stands now
    // With no row there is nothing to lock, because write() appends. With unchanged text, write()
    // finds Browse and a row and does nothing.
    if (!hasRow() || table_->value(kMemo).toString() == text)
        return true;
    return common::EditaRegistro(*table_);
}

void ClientNotes::write(const QString& text)
{
    // Browse here means prepare() took no lock: the text was unchanged, or the client has no row.
    if (table_->state() == store::CursorState::Browse) {
        if (hasRow() || text.isEmpty())
            return;  // nothing changed, or nothing to keep
        table_->append();
        table_->setValue(QStringLiteral("Filial"), filial_);
        table_->setValue(QStringLiteral("Cod_CliFor"), code_);
    }
    // An empty text is stored as null, not as "".
    table_->setValue(kMemo, text.isEmpty() ? QVariant() : QVariant(text));
    table_->post();
}

void ClientNotes::cancel()
{
    // Checks table_ and isOpen() before asking for the state.
    if (table_ && table_->isOpen() && table_->state() != store::CursorState::Browse)
        table_->cancel();
}

QString PaymentTerm::prazo() const
{
    QStringList out;
    for (int d : days)
        out << QString::number(d);
    // Example: days 30, 60 and eight zeros give "30/60/0/0/0/0/0/0/0/0".
    return out.join(QLatin1Char('/'));
}

std::optional<PaymentTerm> paymentTerm(const QString& database, int filial, int vctCodigo)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT * FROM Vencto WHERE Vct_Codigo = :c ORDER BY Filial"));
    q.bind(QStringLiteral(":c"), vctCodigo);
    QList<PaymentTerm> terms;
    for (q.exec(); !q.eof(); q.next())
        terms << termOf(q);
    const PaymentTerm* t = chosenTerm(terms, filial);
    // The chosen term is copied out before `terms`, which the pointer refers to, goes away.
    return t ? std::optional<PaymentTerm>(*t) : std::nullopt;
}

QList<LookupEntry> paymentTermEntries(const QString& database, int filial)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT * FROM Vencto ORDER BY Vct_Codigo, Filial"));
    // QMap keeps its keys sorted, which gives code order. Each list keeps the query's Filial order
    // that chosenTerm relies on.
    QMap<int, QList<PaymentTerm>> byCode;
    for (q.exec(); !q.eof(); q.next())
        byCode[q.value("Vct_Codigo").toInt()] << termOf(q);
    QList<LookupEntry> out;
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it)
        out.append({QString::number(it.key()), chosenTerm(it.value(), filial)->prazo()});
    return out;
}

QString prazoText(const QString& database, int filial, int vctCodigo)
{
    const std::optional<PaymentTerm> t = paymentTerm(database, filial, vctCodigo);
    return t ? t->prazo() : QString();
}

QList<LookupEntry> codeListEntries(const QString& database, const QString& table, const QString& keyField,
                                   const QString& textField, std::optional<int> filial)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %2")
                       .arg(keyField, textField, table.section(QLatin1Char('.'), 0, 0),
                            filial ? QStringLiteral(" WHERE Filial = :f") : QString()));
    if (filial)
        q.bind(QStringLiteral(":f"), *filial);
    QList<LookupEntry> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(keyField).toString(), q.value(textField).toString()});
    return out;
}

std::optional<ConceptTerms> conceptTerms(const QString& database, int codConc)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT MSG_TELA, DESC_NF, DESC_DUPL FROM Conceito WHERE Cod_Conc = :c"));
    q.bind(QStringLiteral(":c"), codConc);
    q.exec();
    // No row means the concept is not registered.
    if (q.eof())
        return std::nullopt;
    return ConceptTerms{q.value("MSG_TELA").toString(), q.value("DESC_NF").toDouble(), q.value("DESC_DUPL").toDouble()};
}

int bank041(const QString& database, int filial)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT Cod_Banco FROM Banco WHERE Filial = :f AND NUMERO = :n"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":n"), QStringLiteral("041"));
    q.exec();
    // 0 is returned when no row matches.
    return q.eof() ? 0 : q.value("Cod_Banco").toInt();
}

}  // namespace clifor
