// A workstation that posts without pause until it is killed, for the crash tests. Every
// piece of work is one transaction of several rows:
//   - an order: a row of PEDIDOS (Pedido, Cliente, Itens, Total) and its rows of PEDITENS
//     (Pedido, Item, Descricao, Valor), the items adding up to Total;
//   - a transfer: two rows of CONTAS edited (each locked by its edit), one losing Valor and
//     the other gaining it, and a row of MOVCONTA (Mov, De, Para, Valor) noting it, so the
//     sum of the balances never changes;
//   - the removal of an order posted earlier in this run, its items and then its header.
// Meanwhile it keeps one account (never one it transfers from or to) in edit, moving to
// another now and then, so that a kill nearly always finds a record lock held.
//
//   store_crash_poster DIR SEED BASE ACCOUNTS
//     orders and transfers are numbered BASE + 1, BASE + 2...; accounts are 1..ACCOUNTS.
//     Prints READY once the tables are open, then one line after each commit:
//     "O n" (order n posted), "T n" (transfer n posted), "D n" (order n removed),
//     "H a" after it took the lock of account a. Runs until killed.

#include <QCoreApplication>
#include <cstdio>
#include <random>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace {

void say(const char* kind, qint64 n)
{
    std::printf("%s %lld\n", kind, static_cast<long long>(n));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: store_crash_poster DIR SEED BASE ACCOUNTS\n");
        return 2;
    }
    std::mt19937_64 rng(args.at(2).toULongLong());
    const qint64 base = args.at(3).toLongLong();
    const int accounts = args.at(4).toInt();
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    try {
        auto db = store::Database::open(args.at(1));
        store::Table pedidos(db, "PEDIDOS");
        store::Table itens(db, "PEDITENS");
        store::Table contas(db, "CONTAS");
        store::Table held(db, "CONTAS");
        store::Table movimentos(db, "MOVCONTA");
        for (store::Table* t : {&pedidos, &itens, &contas, &held, &movimentos})
            t->open();
        std::printf("READY\n");
        std::fflush(stdout);

        int heldAccount = 0;
        QList<qint64> posted;  // orders of this run still there
        qint64 next = base;
        for (;;) {
            if (heldAccount == 0 || pick(0, 9) == 0) {
                held.cancel();
                heldAccount = pick(1, accounts);
                if (held.findKey({heldAccount})) {
                    try {
                        held.edit();
                        say("H", heldAccount);
                    } catch (const store::Error& e) {
                        if (e.kind() != store::Error::Kind::RecordLocked)
                            throw;
                    }
                }
            }
            const int what = pick(0, 9);
            if (what < 5) {
                const qint64 n = ++next;
                const int count = pick(1, 6);
                QList<int> values;
                int total = 0;
                for (int i = 0; i < count; ++i) {
                    values << pick(1, 5000);
                    total += values.last();
                }
                store::Transaction tx(db);
                pedidos.insert();
                pedidos.setValue("Pedido", n);
                pedidos.setValue("Cliente", QStringLiteral("Cliente Ção %1").arg(pick(1, 999)));
                pedidos.setValue("Itens", count);
                pedidos.setValue("Total", total);
                pedidos.post();
                for (int i = 0; i < count; ++i) {
                    itens.insert();
                    itens.setValue("Pedido", n);
                    itens.setValue("Item", i + 1);
                    itens.setValue("Descricao", QStringLiteral("item %1 do pedido %2, descrição longa").arg(i + 1).arg(n));
                    itens.setValue("Valor", values.at(i));
                    itens.post();
                }
                tx.commit();
                posted << n;
                say("O", n);
            } else if (what < 9) {
                int from = pick(1, accounts);
                int to = pick(1, accounts);
                if (from == to || from == heldAccount || to == heldAccount)
                    continue;
                const qint64 n = ++next;
                const int value = pick(1, 300);
                store::Transaction tx(db);
                for (const auto& [account, delta] : {std::pair{from, -value}, std::pair{to, value}}) {
                    if (!contas.findKey({account}))
                        throw store::Error(store::Error::Kind::General, QStringLiteral("no account %1").arg(account));
                    contas.edit();
                    contas.setValue("Saldo", contas.value("Saldo").toLongLong() + delta);
                    contas.post();
                }
                movimentos.insert();
                movimentos.setValue("Mov", n);
                movimentos.setValue("De", from);
                movimentos.setValue("Para", to);
                movimentos.setValue("Valor", value);
                movimentos.post();
                tx.commit();
                say("T", n);
            } else if (!posted.isEmpty()) {
                const qint64 n = posted.takeAt(pick(0, int(posted.size()) - 1));
                store::Transaction tx(db);
                for (int i = 1; itens.findKey({n, i}); ++i)
                    itens.remove();
                if (pedidos.findKey({n}))
                    pedidos.remove();
                tx.commit();
                say("D", n);
            }
        }
    } catch (const store::Error& e) {
        std::printf("ERROR %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
}
