/*
 * Builds and runs keyset-paged reads. In compile(), KeysetReader turns its settings (table and
 * index order, filter, range, link) into a base WHERE clause with its parameters. Each read then
 * adds a row-value comparison on the free order columns and the row id, and asks for n rows. The
 * setters only store a setting and mark the state dirty; every read calls compile() first, which
 * rebuilds the clauses and empties the cache of statement texts. Rows come back as CursorRow: its
 * id and keys are the position passed to after() or before(), and its field values wait in the
 * shared result block. StatementKeysetReader pages an arbitrary statement the same way, ordering
 * by one key expression and then a tie-breaker.
 */
#include "store/KeysetReader.h"

#include "store/Backend.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Values.h"

namespace store {

using sql::quote;

// Converts column i of this row from the shared result block when it is asked for; i must lie in
// [0, count_), which covers the field columns only and never the row id or key columns after them.
QVariant RowValues::at(int i) const
{
    Q_ASSERT(i >= 0 && i < count_);
    return rows_->value(row_, i);
}

// Converts every field now, in definition order; a row with no fields gives an empty list.
QVariantList RowValues::toList() const
{
    QVariantList out;
    out.reserve(count_);
    for (int i = 0; i < count_; ++i)
        out.append(at(i));
    return out;
}

namespace {
// Adds the term with AND together with its parameters, so placeholders and values stay in step; an
// empty term adds neither, even when termParams is not empty.
void addTerm(QString& where, QVariantList& params, const QString& term, const QVariantList& termParams)
{
    if (term.isEmpty())
        return;
    where += QLatin1String(" AND ") + term;
    params += termParams;
}
}  // namespace

// A "contains" that the substring index finds in fewer rows than this reads them through
// the index and sorts them; one that it finds in more reads the order and keeps the rows
// that contain it, since a page of them then comes within a few thousand rows.
const qint64 kSubstringIndexRows = 5000;

// Called for each contains-term while the filter is rendered. It returns nullopt, which keeps the
// plain scan, when the field is not in substringIndexed, when the index is missing, or when the
// backend counts at least kSubstringIndexRows matches. Otherwise the term becomes the backend's
// row-id subquery, with the LIKE pattern as its one parameter.
std::optional<sql::Fragment> KeysetReader::substringPlan(const FieldDef& field, const QString& folded)
{
    if (!def_.substringIndexed.contains(field.name, Qt::CaseInsensitive))
        return std::nullopt;
    const sql::KeyPart part = sql::keyPart(def_, field.name, true, *backend_);
    if (!backend_->substringIndexExists(def_.sqlName(), part.column))
        return std::nullopt;
    // The cap is passed along so the count need not go past it: a text found in 4999 rows goes
    // through the index, and one found in 5000 or more does not.
    if (backend_->substringMatches(def_.sqlName(), part.column, folded, kSubstringIndexRows) >= kSubstringIndexRows)
        return std::nullopt;
    return sql::Fragment{backend_->substringCondition(def_.sqlName(), part.column),
                         {backend_->substringValue(folded)}};
}

// Looks up index_ by name in the reader's own copy def_, so it lives as long as def_ does; the
// range is cleared, while the filter and link are kept.
void KeysetReader::setup(Database* db, const TableDef& def, const IndexDef* index)
{
    db_ = db;
    backend_ = &db->backend();
    def_ = def;
    indexName_ = index ? index->name : QString();
    index_ = index ? def_.index(index->name) : nullptr;
    keyColumns_ = db->keyColumns(def_.sqlName());
    parts_ = sql::orderParts(def_, index_, *backend_);
    rangeFrom_.clear();
    rangeTo_.clear();
    dirty_ = true;
}

void KeysetReader::setFilter(const Condition& c)
{
    filter_ = c;
    dirty_ = true;
}

void KeysetReader::setRange(const QVariantList& from, const QVariantList& to)
{
    // Values past the order's length are dropped: with two order parts, from [1, 2, 3] keeps [1,
    // 2].
    rangeFrom_ = from.mid(0, parts_.size());
    rangeTo_ = to.mid(0, parts_.size());
    dirty_ = true;
}

void KeysetReader::setLink(const QStringList& fields, const QVariantList& values, bool empty)
{
    linkFields_ = fields;
    linkValues_ = values;
    linkEmpty_ = empty;
    dirty_ = true;
}

void KeysetReader::clearLink()
{
    // Also turns linkEmpty_ off, so the link no longer hides every row.
    setLink({}, {}, false);
}

// The column layout every fetch relies on: the field columns, then the row id, then one column per
// order part. A row with nf fields has its id at nf and key i at nf + 1 + i.
QString KeysetReader::selectList() const
{
    QString out = db_->fieldLayout(def_)->columnList;
    if (!out.isEmpty())
        out += QLatin1String(", ");
    out += QString::fromLatin1(kRowIdColumn);
    for (const sql::KeyPart& p : parts_)
        out += QLatin1String(", ") + quote(p.column);
    return out;
}

// Row-value syntax over parts [from, to): on parts a, b, c, rowValue(1, 3) gives the quoted b and
// c in parentheses.
QString KeysetReader::rowValue(int from, int to) const
{
    QStringList cols;
    for (int i = from; i < to; ++i)
        cols.append(quote(parts_.at(i).column));
    return QLatin1Char('(') + cols.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString KeysetReader::placeholders(int count) const
{
    QStringList q;
    for (int i = 0; i < count; ++i)
        q.append(QStringLiteral("?"));
    return QLatin1Char('(') + q.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Pinned parts (below fixed_) are left out because they hold one value in every row read. The row
// id comes last and makes the order total, matching the row-value comparisons of beside().
QString KeysetReader::orderBy(bool descending) const
{
    const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList cols;
    for (int i = fixed_; i < parts_.size(); ++i)
        cols.append(quote(parts_.at(i).column) + dir);
    cols.append(QString::fromLatin1(kRowIdColumn) + dir);
    return cols.join(QLatin1String(", "));
}

QVariantList KeysetReader::slice(const QVariantList& keys, int from, int to) const
{
    return keys.mid(from, to - from);
}

// A no-op until a setter marks the state dirty. Throws NoSuchField when an order part or a link
// field is not in the definition.
void KeysetReader::compile()
{
    if (!dirty_)
        return;
    const Backend& b = *backend_;
    auto fieldOf = [&](const QString& name) -> const FieldDef& {
        const FieldDef* f = def_.field(name);
        if (!f)
            throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(name));
        return *f;
    };
    auto keyOf = [&](int part, const QVariant& v) {
        return sql::keyValue(parts_.at(part), fieldOf(parts_.at(part).field), v, b);
    };

    // Leading parts pinned by the link or by a range whose ends meet.
    fixedValues_.clear();
    QSet<int> linkUsed;
    // Walks the order parts from the first and stops at the first part that is neither linked nor
    // held to one value by the range. Example: parts (a, b, c), link a = 5, range from [5, 10] to
    // [5, 20]; a is pinned by the link, b's ends differ, so fixed_ is 1.
    for (int i = 0; i < parts_.size(); ++i) {
        int link = -1;
        // When a field is linked twice, the later pair wins.
        for (int j = 0; j < linkFields_.size(); ++j)
            if (linkFields_.at(j).compare(parts_.at(i).field, Qt::CaseInsensitive) == 0)
                link = j;
        if (link >= 0) {
            fixedValues_.append(keyOf(i, linkValues_.value(link)));
            linkUsed.insert(link);
            continue;
        }
        if (i < rangeFrom_.size() && i < rangeTo_.size()) {
            const QVariant lo = keyOf(i, rangeFrom_.at(i));
            if (compareStorage(lo, keyOf(i, rangeTo_.at(i))) == 0) {
                fixedValues_.append(lo);
                continue;
            }
        }
        break;
    }
    fixed_ = int(fixedValues_.size());

    QStringList terms;
    baseParams_.clear();
    // Makes the result empty while keeping the rest of the text and its parameters valid.
    if (linkEmpty_)
        terms.append(QStringLiteral("1 = 0"));
    for (int i = 0; i < fixed_; ++i) {
        terms.append(quote(parts_.at(i).column) + QLatin1String(" = ?"));
        baseParams_.append(fixedValues_.at(i));
    }
    // Link fields that did not pin a leading part become plain equality conditions.
    for (int j = 0; j < linkFields_.size(); ++j) {
        if (linkUsed.contains(j))
            continue;
        const sql::Fragment f = sql::renderComparison(fieldOf(linkFields_.at(j)), Condition::Op::Eq,
                                                      linkValues_.value(j), false, keyColumns_, b);
        terms.append(f.text);
        baseParams_ += f.params;
    }
    // Range ends on pinned parts still hold (a link and a range may disagree).
    for (int i = 0; i < fixed_; ++i) {
        if (i < rangeFrom_.size()) {
            terms.append(quote(parts_.at(i).column) + QLatin1String(" >= ?"));
            baseParams_.append(keyOf(i, rangeFrom_.at(i)));
        }
        if (i < rangeTo_.size()) {
            terms.append(quote(parts_.at(i).column) + QLatin1String(" <= ?"));
            baseParams_.append(keyOf(i, rangeTo_.at(i)));
        }
    }
    // The callback lets each contains-term of the filter choose the substring index through
    // substringPlan.
    if (!filter_.isTrue()) {
        const sql::Fragment f = sql::renderCondition(filter_, def_, keyColumns_, b, [this](const FieldDef& field,
                                                                                          const QString& folded) {
            return substringPlan(field, folded);
        });
        terms.append(QLatin1Char('(') + f.text + QLatin1Char(')'));
        baseParams_ += f.params;
    }
    // A trivially true clause keeps WHERE valid and lets every read append its own terms with AND.
    baseWhere_ = terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QLatin1String(" AND "));

    lowerTerm_.clear();
    upperTerm_.clear();
    lowerParams_.clear();
    upperParams_.clear();
    // Each range end on the free parts is one row-value comparison. In the example above,
    // lowerTerm_ is (b) >= (?) with 10 and upperTerm_ is (b) <= (?) with 20.
    if (rangeFrom_.size() > fixed_) {
        lowerTerm_ = rowValue(fixed_, int(rangeFrom_.size())) + QLatin1String(" >= ") +
                     placeholders(int(rangeFrom_.size()) - fixed_);
        for (int i = fixed_; i < rangeFrom_.size(); ++i)
            lowerParams_.append(keyOf(i, rangeFrom_.at(i)));
    }
    if (rangeTo_.size() > fixed_) {
        upperTerm_ = rowValue(fixed_, int(rangeTo_.size())) + QLatin1String(" <= ") +
                     placeholders(int(rangeTo_.size()) - fixed_);
        for (int i = fixed_; i < rangeTo_.size(); ++i)
            upperParams_.append(keyOf(i, rangeTo_.at(i)));
    }
    select_ = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + quote(def_.sqlName());
    // The cached texts were built from the previous clauses.
    statements_.clear();
    dirty_ = false;
}

QString KeysetReader::statement(Kind kind, int k, int n, const std::function<QString()>& where, bool descending,
                                bool rowIdOrder)
{
    // The text depends only on the compiled state, the kind of read, k and n: built once.
    const qint64 key = (qint64(kind) << 40) | (qint64(k) << 32) | qint64(n);
    auto it = statements_.constFind(key);
    if (it != statements_.constEnd())
        return it.value();
    // The where callback runs only on a cache miss, so its text is built once per compiled state.
    QString text = select_ + QStringLiteral(" WHERE ") + where() + QStringLiteral(" ORDER BY ");
    if (rowIdOrder)
        text += QString::fromLatin1(kRowIdColumn) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    else
        text += orderBy(descending);
    text += QStringLiteral(" LIMIT ") + QString::number(n);
    statements_.insert(key, text);
    return text;
}

// Records the text for lastSql(), binds params by position and reads the whole result into one
// shared block. Id and keys are converted now; the field values are converted later, through
// RowValues.
QVector<CursorRow> KeysetReader::fetch(const QString& text, const QVariantList& params, int n)
{
    lastSql_ = text;
    auto st = backend_->prepare(text);
    for (int i = 0; i < params.size(); ++i)
        st->bind(i, params.at(i));
    const std::shared_ptr<const ResultRows> read = st->readAll(n);
    QVector<CursorRow> rows;
    const int nf = int(def_.fields.size());
    const int np = int(parts_.size());
    rows.reserve(read->size());
    for (int row = 0; row < read->size(); ++row) {
        // The row id and the order's keys are what every read after this one is made
        // of: taken now. The fields wait until someone asks for them.
        CursorRow r;
        r.values = RowValues(read, row, nf);
        r.id = read->value(row, nf).toLongLong();
        r.keys.reserve(np);
        for (int i = 0; i < np; ++i)
            r.keys.append(read->value(row, nf + 1 + i));
        rows.append(std::move(r));
    }
    return rows;
}

QString KeysetReader::rangeWhere(QVariantList& params) const
{
    QString where = baseWhere_;
    params = baseParams_;
    addTerm(where, params, lowerTerm_, lowerParams_);
    addTerm(where, params, upperTerm_, upperParams_);
    return where;
}

// Both ends read inside the whole range. last reverses every ORDER BY direction, so its rows come
// nearest the end first.
QVector<CursorRow> KeysetReader::ends(bool last, int n)
{
    compile();
    QVariantList params;
    const QString where = rangeWhere(params);
    return fetch(statement(last ? Kind::Last : Kind::First, 0, n, [&] { return where; }, last), params, n);
}

QVector<CursorRow> KeysetReader::first(int n)
{
    return ends(false, n);
}

QVector<CursorRow> KeysetReader::last(int n)
{
    return ends(true, n);
}

// Seeks past row on (free keys, row id). Example: fixed_ is 1, row keys are (5, 12, 'x') and id is
// 77. The params are baseParams_, 12, 'x', 77, then the bound's params, and the text adds (b, c,
// rowid) > (?, ?, ?). Only the far-side bound is added: the lower end backwards, the upper end
// forwards.
QVector<CursorRow> KeysetReader::beside(const CursorRow& row, bool backwards, int n)
{
    compile();
    const int np = int(parts_.size());
    const QString cmp = backwards ? QStringLiteral(" < ") : QStringLiteral(" > ");
    // The rows beyond this one in the order, its key and then its row id, in one seek on
    // the index: the row value's leading columns are the index's, the row id breaks ties.
    QVariantList params = baseParams_ + slice(row.keys, fixed_, np);
    params.append(row.id);
    params += backwards ? lowerParams_ : upperParams_;
    const QString text = statement(backwards ? Kind::KeysBefore : Kind::KeysAfter, 0, n, [&] {
        QStringList cols;
        for (int i = fixed_; i < np; ++i)
            cols.append(quote(parts_.at(i).column));
        cols.append(QString::fromLatin1(kRowIdColumn));
        QString where = baseWhere_ + QLatin1String(" AND (") + cols.join(QLatin1String(", ")) + QLatin1Char(')') +
                        cmp + placeholders(np - fixed_ + 1);
        const QString& bound = backwards ? lowerTerm_ : upperTerm_;
        if (!bound.isEmpty())
            where += QLatin1String(" AND ") + bound;
        return where;
    }, backwards);
    return fetch(text, params, n);
}

QVector<CursorRow> KeysetReader::after(const CursorRow& row, int n)
{
    return beside(row, false, n);
}

QVector<CursorRow> KeysetReader::before(const CursorRow& row, int n)
{
    return beside(row, true, n);
}

// Converts the given values to key form for the first k parts and checks them against the pinned
// parts. A value below a pinned one makes a non-exact read start at the first row and an exact
// read find nothing; a value above it finds nothing. When every given value falls on a pinned
// part, first(n) serves.
QVector<CursorRow> KeysetReader::from(const QVariantList& values, bool exact, int n)
{
    compile();
    const int k = int(qMin(values.size(), parts_.size()));
    QVariantList keys;
    for (int i = 0; i < k; ++i)
        keys.append(sql::keyValue(parts_.at(i), *def_.field(parts_.at(i).field), values.at(i), *backend_));
    for (int i = 0; i < k && i < fixed_; ++i) {
        const int c = compareStorage(keys.at(i), fixedValues_.at(i));
        if (c < 0)
            return exact ? QVector<CursorRow>() : first(n);
        if (c > 0)
            return {};
    }
    if (k <= fixed_)
        return first(n);
    // The exact form omits the lower range end and its params; the text builder below does the
    // same, in the same order.
    QVariantList params = baseParams_ + slice(keys, fixed_, k);
    if (!exact)
        params += lowerParams_;
    params += upperParams_;
    const QString text = statement(exact ? Kind::Equal : Kind::AtLeast, k, n, [&] {
        QString where = baseWhere_ + QLatin1String(" AND ") + rowValue(fixed_, k) +
                        (exact ? QLatin1String(" = ") : QLatin1String(" >= ")) + placeholders(k - fixed_);
        // Only the text is built here; its parameters were gathered above.
        QVariantList unused;
        if (!exact)
            addTerm(where, unused, lowerTerm_, {});
        addTerm(where, unused, upperTerm_, {});
        return where;
    }, false);
    return fetch(text, params, n);
}

// Reads from the start of the order and keeps only the rows that also match extra.
QVector<CursorRow> KeysetReader::locate(const sql::Fragment& extra, int n)
{
    compile();
    QVariantList params;
    QString where = rangeWhere(params);
    addTerm(where, params, QLatin1Char('(') + extra.text + QLatin1Char(')'), extra.params);
    // Searches differ in their fields: their text is not kept.
    QString text = select_ + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + orderBy(false) +
                   QStringLiteral(" LIMIT ") + QString::number(n);
    return fetch(text, params, n);
}

std::optional<CursorRow> KeysetReader::byId(qint64 id)
{
    compile();
    // Orders by row id alone and ignores baseWhere_, so the row is found whatever the filter,
    // range or link.
    const QString text = statement(Kind::ById, 0, 1, [] {
        return QString::fromLatin1(kRowIdColumn) + QLatin1String(" = ?");
    }, false, true);
    QVector<CursorRow> rows = fetch(text, {QVariant(id)}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

// Counts the rows under every base condition and both range ends; a step that yields no row gives
// 0, and reset() then drops the result.
qint64 KeysetReader::count()
{
    compile();
    QVariantList params;
    const QString where = rangeWhere(params);
    const QString text = QStringLiteral("SELECT count(*) FROM ") + quote(def_.sqlName()) + QStringLiteral(" WHERE ") + where;
    lastSql_ = text;
    auto st = backend_->prepare(text);
    for (int i = 0; i < params.size(); ++i)
        st->bind(i, params.at(i));
    const qint64 n = st->step() ? st->column(0).toLongLong() : 0;
    st->reset();
    return n;
}

// ---- StatementKeysetReader ----

StatementKeysetReader::StatementKeysetReader(std::shared_ptr<Database> db, const QString& selectList,
                                             const QString& body, const QString& tieBreak)
    : db_(std::move(db)), select_(selectList), body_(body), tie_(tieBreak)
{
}

void StatementKeysetReader::setParams(const QVariantMap& params)
{
    params_ = params;
}

// The folded key wraps the backend's fold in coalesce, so a null orders as the empty text.
void StatementKeysetReader::setOrder(const QString& expression, bool folded)
{
    key_ = folded ? QStringLiteral("coalesce(%1, '')").arg(db_->backend().foldExpression(expression)) : expression;
}

QVector<StatementKeysetReader::Row> StatementKeysetReader::read(const QString& where, const QVariantMap& extra,
                                                                int n) const
{
    // body_ ends in its WHERE clause, so a non-empty where starts with AND. ORDER BY uses the two
    // aliases, and LIMIT n caps the block.
    Query q(db_, QStringLiteral("SELECT %1, %2 AS ord_key, %3 AS ord_tie %4%5 ORDER BY ord_key, ord_tie LIMIT %6")
                     .arg(select_, key_, tie_, body_, where)
                     .arg(n));
    // The statement's own parameters are bound first, then the read's extra ones (ord_k, ord_t).
    for (auto it = params_.begin(); it != params_.end(); ++it)
        q.bind(it.key(), it.value());
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    const QStringList names = q.columns();
    QVector<Row> out;
    out.reserve(q.size());
    for (; !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < names.size(); ++i)
            r.values.insert(names.at(i).toLower(), q.value(i));
        r.key = r.values.take(QStringLiteral("ord_key"));
        r.tie = r.values.take(QStringLiteral("ord_tie"));
        out.append(std::move(r));
    }
    return out;
}

QVector<StatementKeysetReader::Row> StatementKeysetReader::first(int n) const
{
    return read({}, {}, n);
}

QVector<StatementKeysetReader::Row> StatementKeysetReader::after(const Row& row, int n) const
{
    // Strictly after row in (key, tie) order: from key 'b' and tie 7, it returns rows whose key is
    // above 'b', or whose key is 'b' and whose tie is above 7.
    return read(QStringLiteral(" AND (%1 > :ord_k OR (%1 = :ord_k AND %2 > :ord_t))").arg(key_, tie_),
                {{QStringLiteral("ord_k"), row.key}, {QStringLiteral("ord_t"), row.tie}}, n);
}

// Reads a single row; key must be in the order's form (folded for a folded order). Returns nullopt
// when no row reaches it.
std::optional<StatementKeysetReader::Row> StatementKeysetReader::seek(const QVariant& key, bool exact) const
{
    const QVector<Row> rows =
        read(QStringLiteral(" AND %1 %2 :ord_k").arg(key_, exact ? QStringLiteral("=") : QStringLiteral(">=")),
             {{QStringLiteral("ord_k"), key}}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

}  // namespace store
