/*
 * Implements the lists kept under one client in the register, plus small helpers for its
 * personal-data tabs. ClientRows owns a private store::Table ranged to one (branch, client) key
 * and numbers each new row after the last row read. ContactPersons and BankAccounts only name its
 * table and columns. Children and GroupSalespeople work instead on cursors held by the DMClifor
 * data module, so their position and pending edits are shared with anything else using that
 * module. Posting and taking edit go through common::GravaRegistro and common::EditaRegistro, and
 * typed texts are converted by common::columnValue before any column is set.
 */
#include "clifor/SubLists.h"

#include <QDate>
#include <algorithm>

#include "clifor/DMClifor.h"
#include "common/RecordLock.h"
#include "common/TypedColumns.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

namespace {

// The branch column set on every new keyed row built here.
const QString kFilial = QStringLiteral("Filial");

}  // namespace

QString birthdayProblem(const QString& text)
{
    // The text is trimmed first. An empty birthday means none was given, and it passes.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // `digits` holds only for exactly four digit characters, so "503" and "05/3" fail.
    bool digits = t.size() == 4;
    for (const QChar c : t)
        digits = digits && c.isDigit();
    // Any leap year holds every day a birthday may fall on.
    if (digits && QDate(2000, t.mid(2, 2).toInt(), t.left(2).toInt()).isValid())
        return QString();
    // The message quotes the trimmed text the operator typed.
    return QStringLiteral("Aniversário inválido: \"%1\". Informe dia e mês com quatro dígitos (ddmm), "
                          "por exemplo 0503 para 5 de março.")
        .arg(t);
}

std::optional<InputProblem> writeTexts(store::Table& table, const QMap<QString, QString>& texts,
                                       const QMap<QString, QString>& captions)
{
    // All texts are converted before any column is set, so one unreadable text leaves the row
    // untouched.
    QList<std::pair<QString, QVariant>> values;
    // QMap iterates in key order, so the problem reported is the first unreadable column by name,
    // not by its place on screen.
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const store::FieldDef* field = table.definition().field(it.key());
        const std::optional<QVariant> v = common::columnValue(field, it.value());
        if (!v)
            return InputProblem{it.key(),
                                common::unreadableValueMessage(captions.value(it.key(), it.key()), it.value())};
        values.append({it.key(), *v});
    }
    for (const auto& [column, value] : values)
        table.setValue(column, value);
    return std::nullopt;
}

// ---- a client's numbered rows ----

ClientRows::ClientRows(const QString& database, const QString& table, const QString& clientColumn,
                       const QString& numberColumn)
    : table_(std::make_unique<store::Table>(database, table)), client_(clientColumn), number_(numberColumn)
{
}

ClientRows::~ClientRows() = default;

store::Table& ClientRows::table()
{
    // The cursor is owned by this object and lives as long as it does.
    return *table_;
}

void ClientRows::showClient(int filial, int code)
{
    // A pending row is dropped rather than carried over to the next client.
    if (entering())
        table_->cancel();
    filial_ = filial;
    code_ = code;
    table_->close();
    // Both ends of the range are the same (branch, client) pair, so the cursor sees only that
    // client's rows.
    table_->setRange({filial, code}, {filial, code});
    table_->open();
}

void ClientRows::close()
{
    table_->close();
}

QList<QVariantMap> ClientRows::rows()
{
    QList<QVariantMap> out;
    if (!table_->isOpen())
        return out;
    // A row being entered stays where it is: the list is read on a cursor of its own.
    store::Table reader(table_->database(), table_->tableName());
    // The reader is ranged to the same client as table_ and is destroyed on return. It therefore
    // sees only rows already posted.
    reader.setRange({filial_, code_}, {filial_, code_});
    reader.open();
    for (reader.first(); !reader.eof(); reader.next())
        out << reader.record();
    return out;
}

int ClientRows::lastNumber()
{
    const QList<QVariantMap> all = rows();
    // The number column of the last row read is taken as the highest. With rows 1, 2 and 5 this
    // gives 5, and append then uses 6; gaps left by deletions are not reused.
    return all.isEmpty() ? 0 : all.constLast().value(number_).toInt();
}

bool ClientRows::entering() const
{
    return common::entering(*table_);
}

int ClientRows::enteringNumber() const
{
    return entering() ? table_->value(number_).toInt() : 0;
}

int ClientRows::append()
{
    // The number is derived from posted rows only, so two workstations reading the same last row
    // compute the same number.
    const int number = lastNumber() + 1;
    table_->append();
    table_->setValue(kFilial, filial_);
    table_->setValue(client_, code_);
    table_->setValue(number_, number);
    return number;
}

bool ClientRows::find(int number)
{
    // The full three-column key positions table_ itself, which edit and remove then act on.
    return table_->findKey({filial_, code_, number});
}

bool ClientRows::edit(int number)
{
    if (!find(number))
        return false;
    // A missing row returns false before any edit is attempted.
    return common::EditaRegistro(*table_);
}

bool ClientRows::post()
{
    return common::GravaRegistro(*table_);
}

void ClientRows::cancel()
{
    // Calling this with nothing being entered does nothing.
    if (entering())
        table_->cancel();
}

bool ClientRows::remove(int number)
{
    if (!find(number))
        return false;
    // find has just positioned the cursor, so remove deletes exactly the row numbered `number`.
    table_->remove();
    return true;
}

// ---- contact persons ----

ContactPersons::ContactPersons(const QString& database)
    : ClientRows(database, QStringLiteral("CttCliFo.db"), QStringLiteral("Cod_CliFor"), QStringLiteral("Sequencia"))
{
}

QStringList ContactPersons::fields()
{
    // save writes these columns in this order.
    return {QStringLiteral("Nome"),    QStringLiteral("Cargo"), QStringLiteral("Telefone"),
            QStringLiteral("Celular"), QStringLiteral("Email"), QStringLiteral("Aniversario")};
}

std::optional<InputProblem> ContactPersons::save(const QMap<QString, QString>& texts)
{
    // The birthday is checked and written in its trimmed form.
    const QString aniversario = texts.value(QStringLiteral("Aniversario")).trimmed();
    if (const QString problem = birthdayProblem(aniversario); !problem.isEmpty())
        return InputProblem{QStringLiteral("Aniversario"), problem};
    // Every field is written, and a field absent from `texts` is written as an empty string.
    for (const QString& f : fields())
        table().setValue(f, f == QLatin1String("Aniversario") ? aniversario : texts.value(f));
    post();
    return std::nullopt;
}

// ---- bank accounts ----

BankAccounts::BankAccounts(const QString& database)
    : ClientRows(database, QStringLiteral("BancosClientes.db"), QStringLiteral("Cod_Clifor"), QStringLiteral("Item"))
{
}

QStringList BankAccounts::columns()
{
    return {QStringLiteral("Filial"),         QStringLiteral("Cod_Clifor"),    QStringLiteral("Item"),
            QStringLiteral("NomeBanco"),      QStringLiteral("Agencia"),       QStringLiteral("ContaCorrente"),
            QStringLiteral("NomeFavorecido"), QStringLiteral("CpfCnpjFavorecido")};
}

bool BankAccounts::editable(const QString& column)
{
    // The first three columns form the key. A column not in the list gives -1 and is not editable.
    return columns().indexOf(column) >= 3;
}

// ---- children ----

Children::Children(const QString& database) : database_(database) {}

Children::~Children() = default;

store::Table& Children::table()
{
    // The cursor belongs to the data module and is shared, not owned.
    return DMClifor->filhos();
}

QList<QVariantMap> Children::list(int filial, int code)
{
    // list records the client, and find, add and save use it afterwards, so list must run for a
    // client before those calls.
    filial_ = filial;
    code_ = code;
    store::Table& t = table();
    if (!t.isOpen())
        t.open();
    store::Query& q = DMClifor->openFilhosList(filial, code);
    listed_.clear();
    // Under the column names of the table's own definition.
    QStringList columns;
    // The list's rows use the table definition's column names, so a row read from the query has
    // the same keys as the cursor's fields.
    for (const store::FieldDef& f : t.definition().fields)
        columns << f.name;
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap row;
        for (const QString& c : columns)
            row.insert(c, q.value(c));
        listed_ << row;
    }
    // The query names no order; the list shows the children by number.
    std::sort(listed_.begin(), listed_.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("Numero")).toInt() < b.value(QStringLiteral("Numero")).toInt();
    });
    return listed_;
}

bool Children::editing() const
{
    // True both while adding and while changing a child.
    return mode_ != Mode::None;
}

bool Children::find(int number)
{
    store::Table& t = table();
    if (!t.isOpen())
        t.open();
    return t.findKey({filial_, code_, number});
}

bool Children::add()
{
    // The number comes from the last list read, or 1 when the list is empty: children 1, 2 and 4
    // give 5.
    const int number = listed_.isEmpty() ? 1 : listed_.constLast().value(QStringLiteral("Numero")).toInt() + 1;
    store::Table& t = table();
    if (!t.isOpen())
        t.open();
    t.append();
    t.setValue(kFilial, filial_);
    t.setValue(QStringLiteral("Cod_Clifor"), code_);
    t.setValue(QStringLiteral("Numero"), number);
    // The mode is set before the post, so a refused post leaves Adding with posted_ false, and
    // cancel then only drops the edit.
    mode_ = Mode::Adding;
    posted_ = common::GravaRegistro(t);
    if (!posted_)
        return false;
    // After the post the list is re-read so the new child appears in it. The child is found again
    // and put in edit so its fields can be typed.
    list(filial_, code_);
    return find(number) && common::EditaRegistro(t);
}

bool Children::change(int number)
{
    if (!find(number) || !common::EditaRegistro(table()))
        return false;
    mode_ = Mode::Changing;
    // posted_ is cleared so that cancel never deletes a child that was only being changed.
    posted_ = false;
    return true;
}

std::optional<InputProblem> Children::save(const QMap<QString, QString>& texts,
                                           const QMap<QString, QString>& captions)
{
    store::Table& t = table();
    // The cursor is not in edit when add posted the child but its edit was not granted. The number
    // is read from the row the cursor stands on.
    if (!common::entering(t)) {
        // The added child is in the table but its edit was not granted: take it now.
        const int number = t.value(QStringLiteral("Numero")).toInt();
        if (!find(number) || !common::EditaRegistro(t))
            return std::nullopt;
    }
    if (std::optional<InputProblem> problem = writeTexts(t, texts, captions))
        return problem;
    // A refused post keeps the mode unchanged and the row in edit, so the operator can retry.
    if (!common::GravaRegistro(t))
        return std::nullopt;
    mode_ = Mode::None;
    posted_ = false;
    return std::nullopt;
}

void Children::cancel()
{
    store::Table& t = table();
    // The number is read while the cursor still shows the child, before the cancel.
    const int number = t.value(QStringLiteral("Numero")).toInt();
    if (common::entering(t))
        t.cancel();
    // Only the child this "Incluir" posted goes: a number another workstation holds stays.
    if (mode_ == Mode::Adding && posted_ && find(number))
        t.remove();
    mode_ = Mode::None;
    posted_ = false;
}

bool Children::remove(int number)
{
    if (!find(number))
        return false;
    table().remove();
    return true;
}

void Children::close()
{
    store::Table& t = table();
    // A pending edit is dropped before the cursor and the module's children query are closed, and
    // the mode is reset for the next client.
    if (common::entering(t))
        t.cancel();
    t.close();
    DMClifor->closeFilhosList();
    mode_ = Mode::None;
    posted_ = false;
}

QList<SacramentPlace> sacramentPlaces()
{
    // Three sacraments, each date column paired with its place and church columns.
    return {{QStringLiteral("BT_DATA"), QStringLiteral("BT_LOCAL"), QStringLiteral("BT_IGREJA")},
            {QStringLiteral("PC_DATA"), QStringLiteral("PC_LOCAL"), QStringLiteral("PC_IGREJA")},
            {QStringLiteral("CR_DATA"), QStringLiteral("CR_LOCAL"), QStringLiteral("CR_IGREJA")}};
}

QString defaultSacramentPlace()
{
    return QStringLiteral("Brelundo");
}

QString defaultSacramentChurch()
{
    return QStringLiteral("Santa Orvela");
}

// ---- personal data ----

bool showsPersonalData(const QString& database, int filial)
{
    const std::shared_ptr<store::Database> db = store::Aliases::database(database);
    // Without the branch table the tabs stay hidden and no query is run.
    if (!db->tableExists(QStringLiteral("Filial.DB")))
        return false;
    store::Query q(db, QStringLiteral("SELECT DADOSPESSO FROM Filial WHERE Filial = :f"));
    q.bind(QStringLiteral(":f"), filial);
    q.exec();
    // Only an exact "S" shows the tabs. A branch with no row also gives false.
    return !q.eof() && q.value(QStringLiteral("DADOSPESSO")).toString() == QLatin1String("S");
}

bool paysRent(const QString& casa)
{
    // Only an upper-case "A" pays rent; "P", an empty text or any other letter does not.
    return casa == QLatin1String("A");
}

// ---- salesperson per product group ----

GroupSalespeople::GroupSalespeople(const QString& database) : database_(database) {}

store::Table& GroupSalespeople::table()
{
    // The module's cursor is opened on first use and stays open for later callers.
    store::Table& t = DMClifor->clprvend();
    if (!t.isOpen())
        t.open();
    return t;
}

QList<GroupSalesperson> GroupSalespeople::list(int filial, int code)
{
    // An inner join: a client's row whose group or salesperson is missing from Estniv2 or Vendedor
    // does not appear in the list.
    store::Query q(store::Aliases::database(database_),
                   QStringLiteral("Select Clprvend.Nivel2, Estniv2.Descric2, Clprvend.Cod_Vende, Vendedor.Nome_Vende\n"
                                  "From Clprvend, Estniv2, Vendedor\n"
                                  "Where Clprvend.Filial = :CodFil\n"
                                  "     and Clprvend.Cod_Clifor = :CodCli\n"
                                  "     and Estniv2.Filial = Clprvend.Filial\n"
                                  "     and Estniv2.Nivel2 = Clprvend.Nivel2\n"
                                  "     and Vendedor.Filial = Clprvend.Filial\n"
                                  "     and Vendedor.Cod_Vende = Clprvend.Cod_Vende\n"
                                  "Order By Clprvend.Nivel2, Vendedor.Nome_Vende"));
    q.bind(QStringLiteral("CodFil"), filial);
    q.bind(QStringLiteral("CodCli"), code);
    QList<GroupSalesperson> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("Nivel2")).toInt(), q.value(QStringLiteral("Descric2")).toString(),
                    q.value(QStringLiteral("Cod_Vende")).toInt(), q.value(QStringLiteral("Nome_Vende")).toString()});
    return out;
}

QList<LookupEntry> GroupSalespeople::groups(int filial)
{
    store::Query q(store::Aliases::database(database_),
                   QStringLiteral("Select Nivel2, Descric2\nFrom Estniv2\nWhere Filial = :CodFil\nOrder By Descric2"));
    q.bind(QStringLiteral("CodFil"), filial);
    QList<LookupEntry> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("Nivel2")).toString(),
                    q.value(QStringLiteral("Descric2")).toString() + QStringLiteral(" - ") +
                        q.value(QStringLiteral("Nivel2")).toString()});
    return out;
}

QList<LookupEntry> GroupSalespeople::salespeople(int filial)
{
    store::Query q(store::Aliases::database(database_),
                   QStringLiteral("Select Cod_Vende, Nome_Vende\nFrom Vendedor\nWhere Filial = :CodFil\n"
                                  "     and Cod_Vende < 100\nOrder By Nome_Vende"));
    q.bind(QStringLiteral("CodFil"), filial);
    QList<LookupEntry> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("Cod_Vende")).toString(),
                    q.value(QStringLiteral("Nome_Vende")).toString() + QStringLiteral(" - ") +
                        q.value(QStringLiteral("Cod_Vende")).toString()});
    return out;
}

bool GroupSalespeople::editing() const
{
    // The data module pointer is checked first, so this answers false before the module exists.
    return DMClifor && common::entering(DMClifor->clprvend());
}

void GroupSalespeople::add(int filial, int code)
{
    store::Table& t = table();
    // Only the key is set here; the group and salesperson come later through setGroup and
    // typeSalesperson.
    t.append();
    t.setValue(kFilial, filial);
    t.setValue(QStringLiteral("Cod_Clifor"), code);
}

GroupSalespeople::Found GroupSalespeople::change(int filial, int code, int nivel2)
{
    store::Table& t = table();
    if (!t.findKey({filial, code, nivel2}))
        return Found::Missing;
    // Missing and GaveUp are kept apart so that the window tells "Registro não cadastrado" only
    // for a row that is absent.
    return common::EditaRegistro(t) ? Found::Yes : Found::GaveUp;
}

int GroupSalespeople::salesperson() const
{
    return DMClifor->clprvend().value(QStringLiteral("Cod_Vende")).toInt();
}

QString GroupSalespeople::typeSalesperson(const QString& text)
{
    const QString t = text.trimmed();
    // An empty text, or no row in edit, changes nothing and gives no message.
    if (t.isEmpty() || !editing())
        return QString();
    bool ok = false;
    // A text such as "12a" fails to convert, so its message is returned and the row keeps its
    // salesperson.
    const int code = t.toInt(&ok);
    if (!ok)
        return QStringLiteral("'%1' não é um valor inteiro válido").arg(t);
    table().setValue(QStringLiteral("Cod_Vende"), code);
    return QString();
}

void GroupSalespeople::setGroup(int nivel2)
{
    if (editing())
        table().setValue(QStringLiteral("Nivel2"), nivel2);
}

bool GroupSalespeople::save()
{
    return common::GravaRegistro(table());
}

void GroupSalespeople::cancel()
{
    if (editing())
        table().cancel();
}

bool GroupSalespeople::exists(int filial, int code, int nivel2)
{
    // A found row leaves the shared cursor standing on it.
    return table().findKey({filial, code, nivel2});
}

bool GroupSalespeople::remove(int filial, int code, int nivel2)
{
    store::Table& t = table();
    if (!t.findKey({filial, code, nivel2}))
        return false;
    t.remove();
    return true;
}

}  // namespace clifor
