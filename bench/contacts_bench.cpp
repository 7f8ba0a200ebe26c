// The contact log window on a 1,000,000-client branch with 5,000,000 contacts: opening
// the client list ("OK" of the chooser), ticking "Somente clientes com contatos" in each
// order, and opening one client's log ("Contatos").
//
// Uses the demo installation with the demo generator's clients in $VV_CONTACTS_BENCH_DIR
// (default /tmp/vv_contacts_bench), built once when missing and reused by later runs.
// Smaller sizes for a quick run: --clients=N --contacts=M (before Google Benchmark's own
// arguments). Contacts go to three clients in five of branch 1, numbered 1, 2, 3 … per
// client; they are rewritten when their count differs from the one asked. The engine is
// the store's (VV_STORE_ENGINE and the PostgreSQL variables); the plans of the filtered
// list's reads are printed first. Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <vector>

#include "contacts/ContactLog.h"
#include "contacts/ContactTables.h"
#include "contacts/EquipmentTables.h"
#include "contacts/ui/ContatoCliente.h"
#include "common/ui/ListPanel.h"
#include "demo/RowWriter.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace {

using benchsupport::scalar;

qint64 gClients = 1000000;
qint64 gContacts = 5000000;

// Three clients in five (those whose position in code order is 0, 1 or 2 modulo 5) get
// contacts, in turns, so each has about the same number.
void writeContacts(const std::shared_ptr<store::Database>& db)
{
    const qint64 have = scalar(db, "SELECT count(*) FROM CONTATOS");
    if (have == gContacts)
        return;
    std::fprintf(stderr, "Writing %lld contacts (once)...\n", gContacts);
    QElapsedTimer timer;
    timer.start();
    std::vector<int> owners;
    {
        store::Query q(db, "SELECT COD_CLIFOR FROM CLIFOR WHERE FILIAL = 1 ORDER BY COD_CLIFOR");
        q.exec();
        int position = 0;
        for (; !q.eof(); q.next(), ++position)
            if (position % 5 < 3)
                owners.push_back(q.value(0).toInt());
    }
    store::Transaction tx(db);
    db->execute("DELETE FROM CONTATOS");
    demo::RowWriter writer(db, "Contatos.db",
                           {"Filial", "Cod_CliFor", "NumContato", "DataContato", "ProxContato", "Observacoes",
                            "Cod_Vend", "PessoaContato"});
    const QDate first(2020, 1, 1);
    for (qint64 i = 0; i < gContacts; ++i) {
        const int client = owners[size_t(i % qint64(owners.size()))];
        const int number = int(i / qint64(owners.size())) + 1;
        const QDate called = first.addDays(int(i % 1500));
        writer.write(QVariantList{1, client, number, called, called.addDays(7 + int(i % 20)),
                                  i % 10 == 0 ? QVariant(QStringLiteral("Ligar de novo.\nFalar com o comprador."))
                                              : QVariant(),
                                  1 + int(i % 4), QVariant()});
    }
    tx.commit();
    std::fprintf(stderr, "Written in %.1f s\n", timer.elapsed() / 1000.0);
}

std::shared_ptr<store::Database> benchDatabase()
{
    static std::shared_ptr<store::Database> db;
    if (db)
        return db;
    contacts::registerContactTables();
    db = benchsupport::largeRegister(
        benchsupport::benchHome("VV_CONTACTS_BENCH_DIR", QStringLiteral("/tmp/vv_contacts_bench")), gClients);
    contacts::createContactTables(*db);
    contacts::createEquipmentTables(*db);
    writeContacts(db);
    std::fprintf(stderr, "%lld clients in branch 1, %lld contacts, %lld clients with contacts\n",
                 scalar(db, "SELECT count(*) FROM CLIFOR WHERE Filial = 1"),
                 scalar(db, "SELECT count(*) FROM CONTATOS"),
                 scalar(db, "SELECT count(*) FROM (SELECT DISTINCT COD_CLIFOR FROM CONTATOS WHERE FILIAL = 1) x"));
    store::Aliases::set(QStringLiteral("ZELVAR"), db->directory());
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Filial = 1;
    ctx.DirDados = db->directory();
    return db;
}

// The plans of the first page of the filtered list in each order, as the list reads it.
void printPlans()
{
    std::shared_ptr<store::Database> db = benchDatabase();
    QStringList reads;
    db->setTrace([&reads](const QString& s) {
        if (s.startsWith("SELECT") && s.contains("EXISTS"))
            reads << s;
    });
    contacts::ContactClientList list(db, db, 1);
    list.setOnlyWithContacts(true);
    for (int order : {0, 1, 2}) {
        reads.clear();
        list.setOrder(order);
        if (reads.isEmpty())
            continue;
        std::fprintf(stderr, "plan, order %d:\n  %s\n", order, qPrintable(db->queryPlan(reads.back()).join("\n  ")));
    }
    db->setTrace({});
}

contacts::TFoCadContatoCliente* window()
{
    if (!contacts::foCadContatoCliente) {
        auto* w = new contacts::TFoCadContatoCliente(benchDatabase(), benchDatabase());
        w->resize(1024, 768);
        w->show();
        QApplication::processEvents();
    }
    return contacts::foCadContatoCliente;
}

// Codes of clients with contacts, drawn at random.
const std::vector<QString>& clientsWithContacts()
{
    static const std::vector<QString> codes = [] {
        std::vector<QString> out;
        const std::shared_ptr<store::Database> db = benchDatabase();
        const qint64 top = scalar(db, "SELECT max(Cod_CliFor) FROM CONTATOS WHERE Filial = 1");
        QRandomGenerator rng(11);
        while (out.size() < 200) {
            store::Query q(db, "SELECT COD_CLIFOR FROM CONTATOS WHERE FILIAL = 1 AND COD_CLIFOR >= :c "
                               "ORDER BY FILIAL, COD_CLIFOR LIMIT 1");
            q.bind(":c", qint64(rng.bounded(quint64(top)) + 1));
            q.exec();
            if (!q.eof())
                out.push_back(q.value(0).toString());
        }
        return out;
    }();
    return codes;
}

// "OK" of the chooser: the client list of the branch, read from its start in code order.
void ContactsOpenClientList(benchmark::State& state)
{
    contacts::TFoCadContatoCliente* w = window();
    w->CkSomenteComContatos->setChecked(false);
    for (auto _ : state) {
        w->BotaoOKClick();
        benchmark::DoNotOptimize(w->clients().currentRow());
        state.PauseTiming();
        w->BotaoVoltarClientesClick();
        state.ResumeTiming();
    }
}

// Ticking "Somente clientes com contatos" in the order of column `range(0)`.
void ContactsOnlyWithContacts(benchmark::State& state)
{
    contacts::TFoCadContatoCliente* w = window();
    w->BotaoOKClick();
    w->clients().load(int(state.range(0)));
    for (auto _ : state) {
        w->CkSomenteComContatos->setChecked(true);
        benchmark::DoNotOptimize(w->clients().currentRow());
        state.PauseTiming();
        w->CkSomenteComContatos->setChecked(false);
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "Código" : state.range(0) == 1 ? "Nome" : "Cidade");
}

// A client's code typed into the search box of the filtered list in code order: the
// list moves to it.
void ContactsSearchCode(benchmark::State& state)
{
    contacts::TFoCadContatoCliente* w = window();
    w->BotaoOKClick();
    w->CkSomenteComContatos->setChecked(true);
    size_t i = 0;
    for (auto _ : state) {
        w->EdPesqCliente->setText(clientsWithContacts()[i++ % clientsWithContacts().size()]);
        benchmark::DoNotOptimize(w->clients().currentRow());
    }
}

// "Contatos" on a client found by its code in the filtered list: its contacts, persons and
// equipment read.
void ContactsOpenLog(benchmark::State& state)
{
    contacts::TFoCadContatoCliente* w = window();
    w->BotaoOKClick();
    w->CkSomenteComContatos->setChecked(true);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->BotaoVoltarContatosClick();
        w->EdPesqCliente->setText(clientsWithContacts()[i++ % clientsWithContacts().size()]);
        state.ResumeTiming();
        w->BotaoContatosClick();
        benchmark::DoNotOptimize(w->client());
    }
}

// Takes --clients=N and --contacts=M out of the arguments.
void readSizes(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clients=", 10) == 0)
            gClients = std::atoll(argv[i] + 10);
        else if (std::strncmp(argv[i], "--contacts=", 11) == 0)
            gContacts = std::atoll(argv[i] + 11);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

}  // namespace

BENCHMARK(ContactsOpenClientList)->Unit(benchmark::kMillisecond);
BENCHMARK(ContactsOnlyWithContacts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ContactsSearchCode)->Unit(benchmark::kMillisecond);
BENCHMARK(ContactsOpenLog)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readSizes(argc, argv);
    QApplication app(argc, argv);
    desktop::ScriptedDialogs dialogs;  // any message is recorded, never waited for
    benchmark::Initialize(&argc, argv);
    benchDatabase();
    printPlans();
    clientsWithContacts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete contacts::foCadContatoCliente;
    const QStringList messages = dialogs.texts();
    for (const QString& t : messages.mid(0, 5))
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
    if (messages.size() > 5)
        std::fprintf(stderr, "... %lld messages in all\n", qint64(messages.size()));
    return 0;
}
