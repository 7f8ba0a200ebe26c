// The name search "Pesquisa Avançada de Clientes".

#include "SearchFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "consult/ui/PesqAvancadaClifor.h"

namespace {

using consult::TfoPesqAvancadaClifor;
using searchfixture::SearchData;
using searchfixture::kClients;

class NameSearch : public SearchData {
protected:
    // Column 1 of DBGrid1 holds the names, read top to bottom in the order the grid shows them.
    static QStringList names(const TfoPesqAvancadaClifor& window) { return column(*window.DBGrid1, 1); }

    // The mouse events of a double click on a row, as the grid receives them.
    static void doubleClickRow(TfoPesqAvancadaClifor& window, int row)
    {
        // Mouse events on item views go to the viewport, so the positions are in viewport
        // coordinates and aimed at the centre of the row's name cell.
        QWidget* viewport = window.DBGrid1->viewport();
        const QPointF at = window.DBGrid1->visualRect(window.DBGrid1->model()->index(row, 1)).center();
        const QPointF global = viewport->mapToGlobal(at);
        // A real double click arrives as press, release, double-click and then release, and the
        // grid sees the same sequence here.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // Press and double-click carry the left button as held; each release reports no button
            // held.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }

    // The handler is queued before anything opens a modal dialog and runs on the next one. The
    // dynamic_cast on a reference throws std::bad_cast if that dialog is some other window. The
    // dialog's result() becomes the outcome of the modal run.
    static void whileOpen(std::function<void(TfoPesqAvancadaClifor&)> act)
    {
        desktop::queueModalHandler([act](QDialog& d) {
            auto& window = dynamic_cast<TfoPesqAvancadaClifor&>(d);
            act(window);
            return window.result();
        });
    }
};

TEST_F(NameSearch, ListsTheClientsOfEveryBranchWhoseNameHoldsTheFragmentAnywhere)
{
    // The constructor runs the search, so the grid is filled before the window is shown.
    TfoPesqAvancadaClifor window("SILVA", company);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Pesquisa Avançada de Clientes");
    EXPECT_EQ(window.size(), QSize(456, 319));
    EXPECT_EQ(titles(*window.DBGrid1), QStringList({"Código", "Razão Social"}));
    EXPECT_EQ(window.DBGrid1->horizontalHeader()->sectionSize(0), 62);
    EXPECT_EQ(window.DBGrid1->horizontalHeader()->sectionSize(1), 334);
    EXPECT_EQ(names(window), QStringList({"MARIA SILVA", "JOSE DA SILVA"}));

    // The fragment is found at the start, in the middle and at the end of a name; "XYZ" matches no
    // name and leaves the grid empty.
    const std::pair<QString, QStringList> fragments[] = {
        {"ANA", {"ANA COSTA"}},                 // at the beginning
        {"ONIO", {"ANTONIO LIMA"}},             // in the middle
        {"OUZA", {"BETO SOUZA"}},               // at the end
        {"XYZ", {}},
    };
    for (const auto& [fragment, expected] : fragments) {
        TfoPesqAvancadaClifor other(fragment, company);
        EXPECT_EQ(names(other), expected) << fragment.toStdString();
    }
}

// Every statement run against the company store is captured. If the typed text had been pasted
// into the SQL, a captured statement would contain it.
TEST_F(NameSearch, TheFragmentReachesTheStoreOnlyAsABoundValue)
{
    addClient({1, 60, "PEDRO D'AVILA", "", "", "", "", ""});
    QStringList statements;
    company->setTrace([&statements](const QString& sql) { statements << sql; });
    const std::pair<QString, QStringList> fragments[] = {
        {"D'AVILA", {"PEDRO D'AVILA"}},
        {"X' OR '1'='1", {}},
        {"'); DELETE FROM CLIFOR; --", {}},
    };
    for (const auto& [fragment, expected] : fragments) {
        TfoPesqAvancadaClifor window(fragment, company);
        EXPECT_EQ(names(window), expected) << fragment.toStdString();
    }
    // The trace is cleared so that the final search below is not recorded.
    company->setTrace({});
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains("AVILA", Qt::CaseInsensitive) || sql.contains("DELETE")) << sql.toStdString();
    // Every client name holds an "A", so this search lists all of them plus PEDRO D'AVILA. That
    // shows the DELETE fragment removed nothing.
    TfoPesqAvancadaClifor all("A", company);
    EXPECT_EQ(all.DBGrid1->model()->rowCount(), kClients.size() + 1);
}

TEST_F(NameSearch, ADoubleClickHandsBackTheRowsCodeAndName)
{
    // Row 1 is the second row, JOSE DA SILVA, whose code is 50.
    whileOpen([](TfoPesqAvancadaClifor& w) { doubleClickRow(w, 1); });
    // The function returns true only when a row was picked. The picked code and name are then read
    // back through PesqAvancadaCodigo and PesqAvancadaNome.
    EXPECT_TRUE(consult::PesqAvancadaClifor("SILVA"));
    EXPECT_EQ(consult::PesqAvancadaCodigo(), 50);
    EXPECT_EQ(consult::PesqAvancadaNome(), "JOSE DA SILVA");
    // Once the call returns, the global window pointer is null again.
    EXPECT_EQ(consult::foPesqAvancadaClifor, nullptr);

    // The Fechar button and closing the window both count as cancelling, and the function returns
    // false.
    const std::function<void(TfoPesqAvancadaClifor&)> cancels[] = {
        [](TfoPesqAvancadaClifor& w) { w.BtnFechar->click(); },
        [](TfoPesqAvancadaClifor& w) { w.close(); },
    };
    for (const auto& cancel : cancels) {
        whileOpen(cancel);
        EXPECT_FALSE(consult::PesqAvancadaClifor("SILVA"));
    }
}

}  // namespace
