// One workstation of the load test: for a bounded time it does what an operator of the
// register and of the contact log does, through the routines their windows use, on one
// company data directory and branch 1, and prints what it did.
//
//   endurance_station DATADIR STATION SECONDS HOTCLIENTS SEED
//
// Every step is one of:
//   insert   the register's code choice (the intervals dialog proposes the next client
//            code), then the new client saved through the lock-aware post;
//   alter    one of the clients 1..HOTCLIENTS put in edit under its record lock, its
//            visit count raised by one and posted;
//   contact  a contact logged for a client (a shared one or any other);
//   delete   a client that is not one of the shared ones deleted as the register does.
// A record another workstation holds, a code or a contact number taken meanwhile are
// conflicts: met, counted and tried again, as an operator would. Anything else shown is
// an error. At the end it prints, one line each:
//   COUNTS <name>=<n> ...       the operations done and the conflicts met
//   RAISED <code> <n>           how many times it raised a shared client's visit count
//   ERROR <text>                each unexpected message (at most 20)
// and exits 0 (1 when the data directory cannot be worked on at all).

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <optional>

#include "clifor/CodeIntervals.h"
#include "clifor/Deletion.h"
#include "clifor/Tables.h"
#include "common/RecordLock.h"
#include "contacts/ContactLog.h"
#include "desktop/ScriptedDialogs.h"
#include "program/Program.h"
#include "shell/LoginContext.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

constexpr int kBranch = 1;
const QString kRecordBusy = QStringLiteral("Existe outro usuário alterando este registro");
const QString kCodeExists = QStringLiteral("Codigo ja existe");
const QString kKeyTaken = QStringLiteral("Registro ja existe - ");
const QString kClientGone = QString::fromLatin1(contacts::kClientGoneText);

// The intervals dialog with the client kind picked: it proposes the next client code.
class PickingClients : public clifor::CodeChoicePrompts {
public:
    std::optional<QString> askCode() override { return QString(); }
    QString proposeFromIntervals(const clifor::CodeIntervals& intervals) override
    {
        return QString::number(intervals.of(clifor::CodeKind::Clientes).nextCode());
    }
    bool confirmAccess(int) override { return true; }
};

class Station {
public:
    Station(const QString& dir, int number, int hot, quint32 seed)
        : db_(store::Database::open(dir)), number_(number), hot_(hot), random_(seed),
          limitcod_(db_, QStringLiteral("Limitcod.DB")), clifor_(db_, QStringLiteral("CLIFOR.DB")),
          contatos_(db_, QStringLiteral("Contatos.db"))
    {
        // The register's dialogs say nothing back: a locked record is given up (and tried
        // again below), as every box is answered Cancel or No.
        dialogs_.setReportsFailures(false);
        ctx_.Filial = kBranch;
        limitcod_.setFilter(store::Condition::eq(QStringLiteral("Filial"), kBranch));
        limitcod_.open();
        clifor_.setFilter(store::Condition::eq(QStringLiteral("Filial"), kBranch));
        clifor_.open();
        contatos_.open();
    }

    void run(int seconds)
    {
        const QDeadlineTimer deadline(qint64(seconds) * 1000);
        while (!deadline.hasExpired()) {
            const int pick = random_.bounded(100);
            if (pick < 25)
                insertClient(deadline);
            else if (pick < 60)
                alterShared(deadline);
            else if (pick < 85)
                logContact(deadline);
            else
                deleteClient(deadline);
        }
    }

    void report() const
    {
        QStringList counts;
        for (auto it = counts_.begin(); it != counts_.end(); ++it)
            counts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        say(QStringLiteral("COUNTS ") + counts.join(QLatin1Char(' ')));
        for (auto it = raised_.begin(); it != raised_.end(); ++it)
            say(QStringLiteral("RAISED %1 %2").arg(it.key()).arg(it.value()));
        for (const QString& e : errors_.mid(0, 20))
            say(QStringLiteral("ERROR ") + e);
    }

private:
    static void say(const QString& text)
    {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }

    void count(const QString& what, int n = 1) { counts_[what] += n; }

    // Sorts what the routines showed: conflicts are counted, anything else is an error.
    // Returns how many conflicts were met.
    int sortShown(const QString& during)
    {
        int conflicts = 0;
        for (const QString& text : dialogs_.texts()) {
            if (text == kRecordBusy || text == QLatin1String(store::kRecordLockedText)) {
                count(QStringLiteral("lockConflicts"));
                ++conflicts;
            } else if (text == kCodeExists || text.startsWith(kKeyTaken)) {
                count(QStringLiteral("keyConflicts"));
                ++conflicts;
            } else {
                error(during + QStringLiteral(": ") + text);
            }
        }
        dialogs_.clear();
        return conflicts;
    }

    void error(const QString& text)
    {
        count(QStringLiteral("errors"));
        errors_ << text;
    }

    // A conflict is tried again after a short wait, as an operator who pressed OK would.
    void pause() { QThread::usleep(500 + random_.bounded(4500)); }

    void insertClient(const QDeadlineTimer& deadline)
    {
        while (!deadline.hasExpired()) {
            dialogs_.clear();
            std::optional<clifor::ChosenCode> chosen;
            try {
                chosen = clifor::ChooseNewCode(limitcod_, clifor_, ctx_, prompts_);
            } catch (const store::Error& e) {
                error(QStringLiteral("choosing a code: ") + e.text());
                return;
            }
            if (!chosen) {
                if (sortShown(QStringLiteral("choosing a code")) == 0)
                    return;  // an error, already counted
                pause();
                continue;
            }
            try {
                clifor_.insert();
                clifor_.setValue(QStringLiteral("Filial"), kBranch);
                clifor_.setValue(QStringLiteral("Cod_Clifor"), chosen->code);
                clifor_.setValue(QStringLiteral("Tipo"), static_cast<int>(chosen->kind));
                clifor_.setValue(QStringLiteral("NOME"), QStringLiteral("ESTACAO %1 CLIENTE %2").arg(number_).arg(chosen->code));
                clifor_.setValue(QStringLiteral("ESTADO"), QStringLiteral("RS"));
                clifor_.setValue(QStringLiteral("Cod_Pais"), QStringLiteral("1058"));
                clifor_.setValue(QStringLiteral("Ativo"), true);
                clifor_.setValue(QStringLiteral("QTD_VISITA"), 0);
            } catch (const store::Error& e) {
                error(QStringLiteral("entering a client: ") + e.text());
                clifor_.cancel();
                return;
            }
            if (common::GravaRegistro(clifor_)) {
                count(QStringLiteral("inserts"));
                sortShown(QStringLiteral("saving a client"));
                return;
            }
            // Saved by another workstation first: the insert is cancelled, its code given
            // back, and the operator starts again.
            clifor_.cancel();
            const bool conflict = sortShown(QStringLiteral("saving a client")) > 0;
            clifor::GiveBackCode(limitcod_, kBranch, chosen->kind, chosen->code);
            sortShown(QStringLiteral("giving a code back"));
            if (!conflict)
                return;
            pause();
        }
    }

    void alterShared(const QDeadlineTimer& deadline)
    {
        const int code = 1 + random_.bounded(hot_);
        while (!deadline.hasExpired()) {
            dialogs_.clear();
            try {
                if (!clifor_.findKey({kBranch, code})) {
                    error(QStringLiteral("shared client %1 missing").arg(code));
                    return;
                }
                if (!common::EditaRegistro(clifor_)) {
                    if (sortShown(QStringLiteral("altering")) == 0)
                        return;
                    pause();
                    continue;
                }
                const int visits = clifor_.value(QStringLiteral("QTD_VISITA")).toInt();
                clifor_.setValue(QStringLiteral("QTD_VISITA"), visits + 1);
            } catch (const store::Error& e) {
                if (common::entering(clifor_))
                    clifor_.cancel();
                error(QStringLiteral("altering %1: ").arg(code) + e.text());
                return;
            }
            if (common::GravaRegistro(clifor_)) {
                ++raised_[code];
                count(QStringLiteral("alters"));
            } else {
                clifor_.cancel();
            }
            sortShown(QStringLiteral("altering"));
            return;
        }
    }

    // A client of the branch found from a random code on (a shared one half of the time).
    std::optional<int> someClient(bool sharedOnes)
    {
        if (sharedOnes)
            return 1 + random_.bounded(hot_);
        clifor_.findNearest({kBranch, hot_ + 1 + random_.bounded(2000)});
        if (clifor_.eof() || clifor_.value(QStringLiteral("Cod_Clifor")).toInt() <= hot_) {
            clifor_.findNearest({kBranch, hot_ + 1});
            if (clifor_.eof() || clifor_.value(QStringLiteral("Cod_Clifor")).toInt() <= hot_)
                return std::nullopt;
        }
        return clifor_.value(QStringLiteral("Cod_Clifor")).toInt();
    }

    void logContact(const QDeadlineTimer& deadline)
    {
        std::optional<int> client;
        try {
            client = someClient(random_.bounded(2) == 0);
        } catch (const store::Error& e) {
            error(QStringLiteral("finding a client: ") + e.text());
            return;
        }
        if (!client)
            return;
        while (!deadline.hasExpired()) {
            try {
                contacts::startContact(contatos_, kBranch, *client, number_);
                contatos_.setValue(QStringLiteral("DataContato"), QDate::currentDate());
                contatos_.setValue(QStringLiteral("ProxContato"), QDate::currentDate().addDays(7));
                contatos_.setValue(QStringLiteral("Observacoes"), QStringLiteral("Ligacao da estacao %1").arg(number_));
                contacts::saveContact(contatos_);
                count(QStringLiteral("contacts"));
                return;
            } catch (const store::Error& e) {
                if (common::entering(contatos_))
                    contatos_.cancel();
                if (e.kind() == store::Error::Kind::KeyViolation) {
                    count(QStringLiteral("keyConflicts"));  // another workstation took the number
                    pause();
                    continue;
                }
                if (e.text() == kClientGone) {
                    count(QStringLiteral("clientGone"));  // deleted by another workstation meanwhile
                    return;
                }
                error(QStringLiteral("logging a contact for %1: ").arg(*client) + e.text());
                return;
            }
        }
    }

    void deleteClient(const QDeadlineTimer& deadline)
    {
        std::optional<int> client;
        try {
            client = someClient(false);
        } catch (const store::Error& e) {
            error(QStringLiteral("finding a client: ") + e.text());
            return;
        }
        if (!client)
            return;
        while (!deadline.hasExpired()) {
            try {
                if (!clifor_.findKey({kBranch, *client}))
                    return;  // deleted by another workstation meanwhile
                clifor::DeleteClient(clifor_);
                count(QStringLiteral("deletes"));
                return;
            } catch (const store::Error& e) {
                if (e.kind() == store::Error::Kind::RecordLocked) {
                    count(QStringLiteral("lockConflicts"));
                    pause();
                    continue;
                }
                error(QStringLiteral("deleting %1: ").arg(*client) + e.text());
                return;
            }
        }
    }

    std::shared_ptr<store::Database> db_;
    int number_;
    int hot_;
    QRandomGenerator random_;
    store::Table limitcod_;
    store::Table clifor_;
    store::Table contatos_;
    shell::LoginContext ctx_;
    PickingClients prompts_;
    desktop::ScriptedDialogs dialogs_;
    QMap<QString, int> counts_{{QStringLiteral("inserts"), 0},       {QStringLiteral("alters"), 0},
                               {QStringLiteral("contacts"), 0},      {QStringLiteral("deletes"), 0},
                               {QStringLiteral("lockConflicts"), 0}, {QStringLiteral("keyConflicts"), 0},
                               {QStringLiteral("clientGone"), 0},    {QStringLiteral("errors"), 0}};
    QMap<int, int> raised_;
    QStringList errors_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: endurance_station DATADIR STATION SECONDS HOTCLIENTS SEED\n");
        return 2;
    }
    try {
        program::registerAllTables();
        Station station(args.at(1), args.at(2).toInt(), args.at(4).toInt(), args.at(5).toUInt());
        station.run(args.at(3).toInt());
        station.report();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
