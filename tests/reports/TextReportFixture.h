#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <ostream>

#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "support/TestSupport.h"

// Failures show Qt text as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace textreport {

// A fresh print state and login, a fixed clock (14/12/2026 10:20:30) and recording
// print hooks: no viewer opens.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::setClock(&clock);
        shell::loginContext().reset();
        shell::loginContext().NomeSistema = "VOCAL-VENDA";
        shell::loginContext().FilialNome = "MATRIZ";
        reports::printState() = reports::PrintState{};
        savedHooks = reports::printHooks();
        reports::printHooks() = reports::PrintHooks{};
        reports::printHooks().openFile = [this](const QString& path) { opened << path; };
    }
    void TearDown() override
    {
        reports::printHooks() = savedHooks;
        reports::printState() = reports::PrintState{};
        shell::loginContext().reset();
        desktop::setClock(nullptr);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing " + path.toUtf8() + ">";
        return f.readAll();
    }

    // On a remote desktop printing reads the company's parameters; there is no company
    // here, so the lookup says it cannot open them, then that it found nothing.
    void expectNoParameters()
    {
        dialogs.expectMessage({});
        dialogs.expectMessage({});
    }

    // The settings a report makes before it opens the output (after the dialog).
    void prepare(int width, QChar destination = u'V', int lines = 66)
    {
        reports::PrintState& s = reports::printState();
        s.destination = destination;
        s.linesChosen = lines;
        s.pageLength = lines;
        s.pageWidth = width;
        s.currentLine = 99;
        s.pageNumber = 0;
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30))};
    reports::PrintHooks savedHooks;
    QStringList opened;
};

// n lines of a single blank each.
inline QByteArray blankLines(int n)
{
    return QByteArray(" \r\n").repeated(n);
}

inline const QByteArray kPagePrefix("\x0f\x1b"
                                    "2");

}  // namespace textreport
