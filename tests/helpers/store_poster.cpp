// A second workstation that keeps posting while another process works on the same data
// directory. Each batch is one transaction: a row of LOTES (key Lote = n) and its three
// rows of LOTEITENS (Lote = n, Item = 1..3), so a copy that holds half a batch is torn.
//
//   store_poster DIR      waits for "run"; prints RUNNING after its first batch and posts
//                         batch after batch until a line comes on stdin; prints STOPPED N
//                         (the batches posted), then ends at the next line.

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/Transaction.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: store_poster DIR\n");
        return 2;
    }
    std::string line;
    if (!std::getline(std::cin, line) || line != "run")
        return 2;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        std::string l;
        std::getline(std::cin, l);
        stop = true;
    });
    int batches = 0;
    try {
        auto db = store::Database::open(args.at(1));
        store::Table lotes(db, "LOTES");
        store::Table itens(db, "LOTEITENS");
        lotes.open();
        itens.open();
        do {
            const int n = batches + 1;
            store::Transaction tx(db);
            lotes.insert();
            lotes.setValue("Lote", n);
            lotes.setValue("Nome", QStringLiteral("lote %1").arg(n));
            lotes.post();
            for (int i = 1; i <= 3; ++i) {
                itens.insert();
                itens.setValue("Lote", n);
                itens.setValue("Item", i);
                itens.setValue("Nome", QStringLiteral("item %1 do lote %2").arg(i).arg(n));
                itens.post();
            }
            tx.commit();
            batches = n;
            if (batches == 1) {
                std::printf("RUNNING\n");
                std::fflush(stdout);
            }
        } while (!stop);
    } catch (const store::Error& e) {
        std::printf("ERROR %s\n", e.what());
        std::fflush(stdout);
        reader.join();
        return 1;
    }
    reader.join();
    std::printf("STOPPED %d\n", batches);
    std::fflush(stdout);
    std::getline(std::cin, line);
    return 0;
}
