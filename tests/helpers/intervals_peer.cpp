// A second workstation for the code-interval tests: works on one company data
// directory and one branch, reading commands on stdin and answering one line each.
//
//   intervals_peer DATADIR FILIAL
//     choose TEXT KIND  the code choice with TEXT typed ("-": nothing typed); the
//                       intervals dialog picks KIND (0: none). Answers
//                       "CHOSEN <code> <kind>" or "ENDED <messages shown>"
//     save NAME         inserts the chosen client: "SAVED" or "NOT SAVED <messages>"
//     complement FATHER writes the chosen client's complement row (CLIFOR2) with that
//                       father's name, as the register does when the insert begins:
//                       "WRITTEN" or "NOT WRITTEN <messages>"
//     cancel            gives the chosen code back: "GIVEN BACK"
//     lock              holds the branch's interval row: "LOCKED" or "BUSY"
//     release           lets it go: "RELEASED"
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "clifor/CodeIntervals.h"
#include "clifor/Tables.h"
#include "common/RecordLock.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/LoginContext.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

class PickingPrompts : public clifor::CodeChoicePrompts {
public:
    QString typed;
    int pick = 0;
    std::optional<QString> askCode() override { return typed; }
    QString proposeFromIntervals(const clifor::CodeIntervals& intervals) override
    {
        if (pick < 1 || pick > clifor::kKindCount)
            return QString();
        return QString::number(intervals.of(static_cast<clifor::CodeKind>(pick)).nextCode());
    }
    bool confirmAccess(int) override { return true; }
};

class Workstation {
public:
    Workstation(const QString& dir, int filial) : db_(store::Database::open(dir)), limitcod_(db_, "Limitcod.DB"),
                                                  clifor_(db_, "CLIFOR.DB")
    {
        ctx_.Filial = filial;
        limitcod_.setFilter(store::Condition::eq("Filial", filial));
        limitcod_.open();
        clifor_.setFilter(store::Condition::eq("Filial", filial));
        clifor_.open();
    }

    QString run(const QStringList& words)
    {
        dialogs_.clear();
        const QString command = words.value(0);
        if (command == "choose")
            return choose(words.value(1), words.value(2).toInt());
        if (command == "save")
            return save(words.mid(1).join(' '));
        if (command == "complement")
            return complement(words.mid(1).join(' '));
        if (command == "cancel") {
            if (chosen_)
                clifor::GiveBackCode(limitcod_, ctx_.Filial, chosen_->kind, chosen_->code);
            chosen_.reset();
            return "GIVEN BACK";
        }
        if (command == "lock")
            return lock();
        if (command == "release") {
            holder_.reset();
            return "RELEASED";
        }
        return "UNKNOWN " + command;
    }

private:
    QString shown() const { return dialogs_.texts().join(" | "); }

    QString choose(const QString& typed, int pick)
    {
        prompts_.typed = typed == "-" ? QString() : typed;
        prompts_.pick = pick;
        chosen_ = clifor::ChooseNewCode(limitcod_, clifor_, ctx_, prompts_);
        if (!chosen_)
            return "ENDED " + shown();
        return QString("CHOSEN %1 %2").arg(chosen_->code).arg(static_cast<int>(chosen_->kind));
    }

    QString save(const QString& name)
    {
        if (!chosen_)
            return "NOT SAVED nothing chosen";
        clifor_.insert();
        clifor_.setValue("Filial", ctx_.Filial);
        clifor_.setValue("Cod_Clifor", chosen_->code);
        clifor_.setValue("Tipo", static_cast<int>(chosen_->kind));
        clifor_.setValue("NOME", name);
        clifor_.setValue("ESTADO", "RS");
        clifor_.setValue("Cod_Pais", "1058");
        if (!common::GravaRegistro(clifor_)) {
            clifor_.cancel();
            return "NOT SAVED " + shown();
        }
        chosen_.reset();
        return "SAVED";
    }

    QString complement(const QString& father)
    {
        if (!chosen_)
            return "NOT WRITTEN nothing chosen";
        store::Table c2(db_, "CLIFOR2.DB");
        c2.open();
        c2.insert();
        c2.setValue("Filial", ctx_.Filial);
        c2.setValue("Cod_Clifor", chosen_->code);
        c2.setValue("Sexo", "F");
        c2.setValue("CASA", "P");
        c2.setValue("NOMEPAI", father);
        if (!common::GravaRegistro(c2)) {
            c2.cancel();
            return "NOT WRITTEN " + shown();
        }
        return "WRITTEN";
    }

    QString lock()
    {
        holder_.emplace(db_, "Limitcod.DB");
        holder_->open();
        if (!holder_->findKey({ctx_.Filial}))
            return "MISSING";
        try {
            holder_->edit();
        } catch (const store::Error&) {
            holder_.reset();
            return "BUSY";
        }
        return "LOCKED";
    }

    std::shared_ptr<store::Database> db_;
    store::Table limitcod_;
    store::Table clifor_;
    std::optional<store::Table> holder_;
    shell::LoginContext ctx_;
    PickingPrompts prompts_;
    desktop::ScriptedDialogs dialogs_;
    std::optional<clifor::ChosenCode> chosen_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: intervals_peer DATADIR FILIAL\n");
        return 2;
    }
    try {
        clifor::registerTables();
        Workstation station(args.at(1), args.at(2).toInt());
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
            if (words.value(0) == "quit")
                break;
            say(station.run(words));
        }
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
