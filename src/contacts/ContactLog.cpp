/*
 * Keeps the contact log of a branch's clients: numbers new contacts and contact persons from the
 * highest number stored, and starts and posts contacts inside a transaction that holds the
 * client's CLIFOR row. It registers the register's follow-up that deletes a deleted client's
 * contacts, and provides two lists that filter by branch. Each list rebuilds its filter when its
 * branch or option changes. startContact leaves a row pending that the caller fills before
 * saveContact posts it, and fillDemoContacts writes sample persons and calls straight through SQL.
 */
#include "contacts/ContactLog.h"

#include <QList>
#include <iterator>

#include "clifor/Deletion.h"
#include "contacts/ContactTables.h"
#include "store/Database.h"
#include "store/GridModel.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"
#include "store/Error.h"

namespace contacts {

namespace {

// The highest value of `column` among the client's rows of `table`, plus 1.
int nextNumber(store::Database& db, const QString& table, const QString& column, int filial, int client)
{
    // The table and column names are put into the SQL text, not bound; only the two fixed pairs
    // below reach it.
    store::Query q(db.shared_from_this(), QStringLiteral("SELECT MAX(%1) AS ULTIMO FROM %2 "
                                                         "WHERE FILIAL = :fil AND COD_CLIFOR = :cli")
                                              .arg(column, table));
    q.bind("fil", filial);
    q.bind("cli", client);
    q.exec();
    // An empty result and a null maximum (toInt reads null as 0) both give 1; numbers 1, 2 and 5
    // in use give 6.
    return q.eof() ? 1 : q.value(0).toInt() + 1;
}

store::Condition ofBranch(int filial)
{
    return store::Condition::eq(QStringLiteral("Filial"), filial);
}

}  // namespace

int nextContactNumber(store::Database& db, int filial, int client)
{
    return nextNumber(db, QStringLiteral("CONTATOS"), QStringLiteral("NUMCONTATO"), filial, client);
}

int nextPersonNumber(store::Database& db, int filial, int client)
{
    return nextNumber(db, QStringLiteral("CTTCLIFO"), QStringLiteral("SEQUENCIA"), filial, client);
}

int startContact(store::Table& contatos, int filial, int client, int salesperson)
{
    // The number comes from the stored rows only, so two workstations starting contacts for one
    // client at once can get the same number, and the later post meets the key.
    const int number = nextContactNumber(*contatos.database(), filial, client);
    contatos.append();
    contatos.setValue(QStringLiteral("Filial"), filial);
    contatos.setValue(QStringLiteral("Cod_CliFor"), client);
    contatos.setValue(QStringLiteral("NumContato"), number);
    contatos.setValue(QStringLiteral("Cod_Vend"), salesperson);
    return number;
}

void saveContact(store::Table& contatos)
{
    const std::shared_ptr<store::Database> db = contatos.database();
    // The hold taken below lasts as long as this transaction; if holdRow or post throws, commit is
    // never reached.
    store::Transaction tx(db);
    // Filial and client are read from the pending row itself, so the hold matches whatever the
    // caller has set there.
    const QVariant filial = contatos.value(QStringLiteral("Filial"));
    const QVariant client = contatos.value(QStringLiteral("Cod_CliFor"));
    if (!db->holdRow(QStringLiteral("CLIFOR.DB"), {filial, client}))
        throw store::Error(store::Error::Kind::General, QString::fromLatin1(kClientGoneText));
    contatos.post();
    tx.commit();
}

void installContactFollowUps()
{
    // Through a cursor, so that a contact another workstation has in edit stops the
    // deletion (record locked) instead of being lost under it.
    clifor::addDeletionFollowUp("contacts", [](const std::shared_ptr<store::Database>& db, int filial, qint64 code) {
        // Databases that keep no contact log have nothing to delete.
        if (!db->tableExists(QStringLiteral("Contatos.db")))
            return;
        store::Table contacts(db, QStringLiteral("Contatos.db"));
        contacts.open();
        // The range covers exactly the deleted client's rows, since branch and client lead the
        // contact key.
        contacts.setRange({filial, code}, {filial, code});
        // No next() here: each remove leaves the cursor on the following row, and the loop ends
        // when the range is empty.
        for (contacts.first(); !contacts.eof();)
            contacts.remove();  // stands on the next one
    });
}

QString contactAuditText(const QVariant& client, const QVariant& pessoa, const QVariant& comprador)
{
    // Client 12, person 3 and buyer "Ana" give "Cliente: 12   Pessoa: 3   Comprador: Ana".
    return QStringLiteral("Cliente: ") + client.toString() + QStringLiteral("   Pessoa: ") + pessoa.toString() +
           QStringLiteral("   Comprador: ") + comprador.toString();
}

// ---- SalespersonList ----

SalespersonList::SalespersonList(std::shared_ptr<store::Database> db, int filial)
    : TableList(std::move(db), QStringLiteral("Vendedor.DB"), {{"Cod_Vende", "Código"}, {"NOME_VENDE", "Nome"}},
                {{0, "", "Cod_Vende", true}, {1, "Nome", "NOME_VENDE"}}),
      filial_(filial)
{
    // The same branch filter is rebuilt by setBranch, so the list never shows another branch's
    // salespeople.
    setFilter(ofBranch(filial_));
}

void SalespersonList::setBranch(int filial)
{
    filial_ = filial;
    setFilter(ofBranch(filial_));
}

common::OrderedList::Found SalespersonList::find(const QString& text)
{
    Found out;
    // Empty text or no chosen order returns a default Found without searching.
    if (text.isEmpty() || order() < 0)
        return out;
    // The code order leads with the branch; the name order is the name alone.
    QVariantList key;
    if (order() == 0) {
        bool ok = false;
        const int code = text.toInt(&ok);
        // Text such as "12a" in code order is reported rather than searched.
        if (!ok) {
            out.outcome = Found::NotAnInteger;
            return out;
        }
        // In branch 1, typing "42" searches key {1, 42} and lands on salesperson 42 or the next
        // code after it.
        key = {filial_, code};
    } else {
        key = {text};
    }
    // The model must be a store::GridModel; a dynamic_cast to a reference throws std::bad_cast
    // otherwise.
    out.row = dynamic_cast<store::GridModel&>(model()).findNearest(key);
    out.outcome = out.row >= 0 ? Found::Row : Found::NoMatch;
    return out;
}

// ---- ContactClientList ----

ContactClientList::ContactClientList(std::shared_ptr<store::Database> clients,
                                     std::shared_ptr<store::Database> contacts, int filial)
    : TableList(clients, QStringLiteral("CLIFOR.DB"), {{"Cod_Clifor", "Código"}, {"NOME", "Nome"}, {"CIDADE", "Cidade"}},
                {{0, "", "Cod_Clifor", true},
                 {1, "Nome do Cliente/Fornecedo", "NOME"},
                 {2, "Filial/Cidade", "CIDADE"}},
                {filial}),
      clients_(std::move(clients)),
      contacts_(std::move(contacts)),
      filial_(filial)
{
    // The first filter holds the branch only, since only_ starts false.
    apply();
}

void ContactClientList::setBranch(int filial)
{
    filial_ = filial;
    // Keeps the orders' leading branch value in step with the new filter.
    setLead({filial_});
    apply();
}

void ContactClientList::setOnlyWithContacts(bool only)
{
    only_ = only;
    apply();
}

void ContactClientList::apply()
{
    store::Condition filter = ofBranch(filial_);
    if (only_) {
        // The two pointers are compared, so this holds only when both share one Database object.
        if (clients_ == contacts_) {
            // Each client row asks the contact log's key (branch, client, number) whether
            // one row exists: the list reads a page without visiting every contact.
            filter = filter && store::Condition::exists(QStringLiteral("Contatos.db"),
                                                        {QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")});
        } else {
            // A register kept in another directory: the branch's client codes with contacts
            // reach the filter as bound values.
            store::Query q(contacts_, QStringLiteral("SELECT DISTINCT COD_CLIFOR FROM CONTATOS WHERE FILIAL = :fil"));
            q.bind("fil", filial_);
            q.exec();
            QVariantList codes;
            for (; !q.eof(); q.next())
                codes << q.value(0);
            filter = filter && store::Condition::in(QStringLiteral("Cod_Clifor"), codes);
        }
    }
    setFilter(filter);
}

// ---- demonstration data ----

namespace {

const char* const kDemoNotes[] = {
    "Cliente pediu orçamento de manutenção.",
    "Ligar depois das 14h.\nFalar com o comprador sobre a troca do compressor.",
    "Sem interesse no momento.",
    "Enviado catálogo por e-mail.\nAguardando retorno.\nConfirmar recebimento na próxima ligação.",
    "",
    "Reclamou do prazo de entrega do último pedido.\nPrometido desconto de 5% na próxima compra.",
};

// Two contact persons for a client that has none; returns their numbers.
QVariantList addDemoPersons(const std::shared_ptr<store::Database>& db, int filial, int client, int n)
{
    // Four name and role pairs, chosen in turn by the client's position n.
    static const char* const kNames[][2] = {{"Carlos Pereira", "Comprador"}, {"Fernanda Lopes", "Gerente"},
                                            {"Rafael Dias", "Manutenção"}, {"Beatriz Souza", "Financeiro"}};
    QVariantList numbers;
    for (int seq = 1; seq <= 2; ++seq) {
        // For n = 2, person 1 takes entry 3 and person 2 takes entry 0.
        const auto& person = kNames[(n + seq) % std::size(kNames)];
        store::Query insert(db, QStringLiteral("INSERT INTO CTTCLIFO (FILIAL, COD_CLIFOR, SEQUENCIA, NOME, CARGO, "
                                               "TELEFONE, ANIVERSARIO) VALUES (:fil, :cli, :seq, :nome, :cargo, :fone, "
                                               ":aniv)"));
        insert.bind("fil", filial);
        insert.bind("cli", client);
        insert.bind("seq", seq);
        insert.bind("nome", QString::fromUtf8(person[0]));
        insert.bind("cargo", QString::fromUtf8(person[1]));
        // Client 7, person 1 gives 71 padded to six digits, so "5130000071".
        insert.bind("fone", QStringLiteral("5130%1").arg(client * 10 + seq, 6, 10, QLatin1Char('0')));
        // Day and month as ddmm: day 1..28 and month 1..12, so client 7, person 1 gives "0908".
        insert.bind("aniv", QStringLiteral("%1%2").arg(1 + (client + seq) % 28, 2, 10, QLatin1Char('0'))
                                .arg(1 + (client * seq) % 12, 2, 10, QLatin1Char('0')));
        insert.exec();
        // The returned numbers are the Sequencia values just inserted, so calls can name them.
        numbers << seq;
    }
    return numbers;
}

}  // namespace

void fillDemoContacts(const std::shared_ptr<store::Database>& db, const QDate& today)
{
    // The contact tables are created before any row is written to them.
    createContactTables(*db);
    store::Query branches(db, QStringLiteral("SELECT DISTINCT FILIAL FROM VENDEDOR ORDER BY FILIAL"));
    branches.exec();
    for (; !branches.eof(); branches.next()) {
        const int filial = branches.value(0).toInt();
        store::Query sellers(db, QStringLiteral("SELECT COD_VENDE FROM VENDEDOR WHERE FILIAL = :fil ORDER BY COD_VENDE"));
        sellers.bind("fil", filial);
        sellers.exec();
        QList<int> salespeople;
        for (; !sellers.eof(); sellers.next())
            salespeople << sellers.value(0).toInt();
        // A branch without salespeople gets no calls, because every call names one.
        if (salespeople.isEmpty())
            continue;
        store::Query clients(db, QStringLiteral("SELECT COD_CLIFOR FROM CLIFOR WHERE FILIAL = :fil AND SISTEMA = '0' "
                                                "ORDER BY COD_CLIFOR LIMIT 16"));
        clients.bind("fil", filial);
        clients.exec();
        int n = 0;
        for (; !clients.eof(); clients.next(), ++n) {
            const int client = clients.value(0).toInt();
            store::Query persons(db, QStringLiteral("SELECT SEQUENCIA FROM CTTCLIFO WHERE FILIAL = :fil "
                                                    "AND COD_CLIFOR = :cli ORDER BY SEQUENCIA"));
            persons.bind("fil", filial);
            persons.bind("cli", client);
            persons.exec();
            QVariantList people;
            for (; !persons.eof(); persons.next())
                people << persons.value(0);
            // Only clients at even positions that have no persons get the two demonstration
            // persons; the others' calls name whatever persons already exist, or none.
            if (people.isEmpty() && n % 2 == 0)
                people = addDemoPersons(db, filial, client, n);
            // Each client gets 1 to 4 calls, numbered from 1 below.
            const int calls = 1 + n % 4;
            for (int k = 1; k <= calls; ++k) {
                // Calls a few weeks apart, the last with its next call within a week of today.
                const QDate called = today.addDays(-7 * (calls - k) - (n % 5));
                store::Query insert(db, QStringLiteral(
                    "INSERT INTO CONTATOS (FILIAL, COD_CLIFOR, NUMCONTATO, DATACONTATO, PROXCONTATO, OBSERVACOES, "
                    "COD_VEND, PESSOACONTATO) VALUES (:fil, :cli, :num, :data, :prox, :obs, :vend, :pessoa)"));
                insert.bind("fil", filial);
                insert.bind("cli", client);
                insert.bind("num", k);
                insert.bind("data", called);
                // The next call comes 6 to 8 days later: n = 2, k = 3 adds 8 to today − 2, giving
                // today + 6.
                insert.bind("prox", called.addDays(7 + (n + k) % 3 - 1));
                const QString notes = QString::fromUtf8(kDemoNotes[(n + k) % std::size(kDemoNotes)]);
                // An empty note is stored as null instead of an empty string.
                insert.bind("obs", notes.isEmpty() ? QVariant() : QVariant(notes));
                // The salesperson turns with n + k, so a client's calls pass between the branch's
                // salespeople.
                insert.bind("vend", salespeople.at((n + k) % salespeople.size()));
                // Odd calls name a person: with persons 1 and 2, call 1 names person 2 and call 3
                // names person 2 again; even calls name nobody.
                insert.bind("pessoa", people.isEmpty() || k % 2 == 0 ? QVariant() : people.at(k % people.size()));
                insert.exec();
            }
        }
    }
}

}  // namespace contacts
