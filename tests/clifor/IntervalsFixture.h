#pragma once
// A company whose branch 1 has a row of code intervals, with the register's
// cursors on CLIFOR and Limitcod as the register keeps them.

#include "CliforFixture.h"

#include "clifor/CodeIntervals.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Condition.h"

namespace intervalsfixture {

using clifor::CodeKind;

struct Interval {
    QVariant first;
    QVariant last;
    QVariant highestUsed;
};

// Branch 1: the client interval holds 30000 and, inside it, the bank interval;
// the carriers' counter is still empty, and the miscellaneous creditors hold the
// codes that need access code 131.
inline const std::array<Interval, clifor::kKindCount> kBranchIntervals{{
    {1, 30000, 120},            // Clientes
    {31000, 31999, 31005},      // Vendedores
    {40000, 49999, 40010},      // Fornecedores
    {50000, 50999, QVariant()}, // Transportadoras
    {20000, 20999, 20003},      // Bancos
    {940000, 999999, 940001},   // Credores Diversos
}};

class IntervalsData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        writeIntervals(1, kBranchIntervals);
        limitcod.setFilter(store::Condition::eq("Filial", 1));
        limitcod.open();
        // The register lists the branch's active clients in name order.
        clifor.setFilter(store::Condition::eq("Filial", 1) && store::Condition::eq("Ativo", true));
        clifor.setIndexName("Nome do Cliente/Fornecedo");
        clifor.open();
    }

    // Branch 1's row as the fixture wrote it, whatever the test changed.
    void restoreIntervals()
    {
        company->execute("DELETE FROM Limitcod WHERE Filial = :f", {{"f", 1}});
        writeIntervals(1, kBranchIntervals);
    }

    void writeIntervals(int filial, const std::array<Interval, clifor::kKindCount>& intervals)
    {
        QVariantMap row{{"Filial", filial}};
        for (CodeKind kind : clifor::kAllKinds) {
            const Interval& i = intervals.at(static_cast<int>(kind) - 1);
            row.insert(clifor::firstCodeColumn(kind), i.first);
            row.insert(clifor::lastCodeColumn(kind), i.last);
            row.insert(clifor::highestUsedColumn(kind), i.highestUsed);
        }
        insertRow(company, "Limitcod.DB", row);
    }

    // The counter as another workstation reads it from the table.
    QVariant counter(CodeKind kind, int filial = 1)
    {
        store::Table t(company, "Limitcod.DB");
        t.open();
        if (!t.findKey({filial}))
            return QString("no row");
        return t.value(clifor::highestUsedColumn(kind));
    }

    // Every counter of branch 1, kinds 1..6; an empty counter reads -1.
    QList<qint64> counters()
    {
        QList<qint64> out;
        for (CodeKind kind : clifor::kAllKinds) {
            const QVariant v = counter(kind);
            out << (v.isNull() ? -1 : v.toLongLong());
        }
        return out;
    }
    // The counters as the fixture wrote them.
    static QList<qint64> initialCounters() { return {120, 31005, 40010, -1, 20003, 940001}; }

    desktop::ScriptedDialogs dialogs;
    store::Table limitcod{"ZELVAR", "Limitcod.DB"};
    store::Table clifor{"ZELVAR", "CLIFOR.DB"};
};

}  // namespace intervalsfixture
