#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <memory>

#include "desktop/ScriptedDialogs.h"
#include "support/TestSupport.h"

namespace store {
class Database;
}

namespace shelltest {

struct Company {
    int codigo;
    QString nome;
    QString diretorio;
    int grupo;
    int loja = -1;  // -1: left empty for the catalogue upgrade to fill
};

struct Branch {
    int filial;
    QString nome;
    int fatModNf = 0;
    bool termServ = false;
};

// A home folder with the program's tables registered, ZELVAR at its configured path,
// scripted dialogs and modals, an empty login context, and every window of the shell
// released at the end.
class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // The suite's catalogue (created as the suite creates it, before the upgrade).
    std::shared_ptr<store::Database> writeCatalogue(const QList<Company>& companies);
    // A company data directory with its branches; returns the directory.
    QString writeBranches(const QString& diretorio, const QList<Branch>& branches);
    void writeFile(const QString& path, const QByteArray& content);

    // Runs what the windows have posted (queued calls, timers due, deferred deletes) and
    // what that posts in turn. Nothing is waited for: a test that needs a timer to fire
    // waits for what the timer does.
    static void settle();

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
};

}  // namespace shelltest
