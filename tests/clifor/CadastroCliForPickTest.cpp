// The register's pick lists, its standard report and the Caps Lock parameter.
#include <QComboBox>
#include <QFile>
#include <QTableView>

#include "clifor/RegisterWindowFixture.h"
#include "common/ui/SelecaoMultipla.h"
#include "desktop/ui/Keyboard.h"
#include "reports/TextReport.h"
#include "reports/ui/RelatorioPadrao.h"
#include "reports/PrintAnswers.h"

namespace {

using clifor::TFoCadastroCliFor;
using common::TFoSelecaoMultipla;
using State = TFoCadastroCliFor::State;

// Adds three business activities and three stamps to the company database, so each pick window has
// rows to list; the tests then drive those windows through pick.
class CadastroCliForPick : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        // The descriptions sort as ATACADO, SERVICOS, VAREJO, which differs from code order, so a
        // list in description order reads 7, 9, 4.
        for (const auto& [code, name] : QList<QPair<int, QString>>{{4, "VAREJO"}, {7, "ATACADO"}, {9, "SERVICOS"}})
            insertRow(company, "RamoAtiv.DB", {{"Codigo", code}, {"Descricao", name}});
        for (int code : {1, 2, 3})
            insertRow(company, "Carimbo.DB", {{"Car_Codigo", code}, {"CAR_DESC1", QString("CARIMBO %1").arg(code)}});
    }

    // The pick window's codes, top to bottom.
    static QStringList pickCodes(TFoSelecaoMultipla& d)
    {
        QStringList codes;
        // Reads column 0 of every model row, so the result follows the list's current model order.
        for (int r = 0; r < d.Lista->model()->rowCount(); ++r)
            codes << d.Lista->model()->index(r, 0).data().toString();
        return codes;
    }
    // The next pick window: records what it lists, then chooses `codes` with F3.
    static void pick(QStringList* listed, QStringList codes)
    {
        // Queues a handler for the next modal dialog, so it must be called before the click that
        // opens the pick window.
        desktop::queueModalHandler([listed, codes](QDialog& dialog) {
            // A reference dynamic_cast throws std::bad_cast when the next dialog is some other
            // window, so the test fails instead of driving the wrong one.
            auto& d = dynamic_cast<TFoSelecaoMultipla&>(dialog);
            *listed = pickCodes(d);
            // BtLimpa is pressed before any code is added; the codes then go in one at a time in
            // the order given, which is the order the box later shows, e.g. {"3", "1"} becomes
            // "3,1".
            QTest::mouseClick(d.BtLimpa, Qt::LeftButton);
            for (const QString& code : codes) {
                // The row is looked up in the current model on each pass; an absent code gives -1,
                // and the failed expectation names that code.
                const int row = pickCodes(d).indexOf(code);
                EXPECT_GE(row, 0) << code.toStdString();
                d.Lista->setCurrentIndex(d.Lista->model()->index(row, 0));
                QTest::mouseClick(d.BtAdiciona, Qt::LeftButton);
            }
            // F3 confirms the choice; the handler hands back the dialog's own result code.
            QTest::keyClick(&d, Qt::Key_F3);
            return d.result();
        });
    }
};

// Typing "ana" first positions the list by name, so the test also checks that the pick switches
// the order to Codigo and retypes the box with the chosen code.
TEST_F(CadastroCliForPick, TheListsSearchButtonPicksAClientOfTheBranchInCodeOrder)
{
    TFoCadastroCliFor* w = open();
    QTest::keyClicks(w->EdPesquisa, "ana");
    QStringList listed;
    pick(&listed, {"30"});
    QTest::mouseClick(w->BtnPesquisaCodigo, Qt::LeftButton);
    EXPECT_EQ(listed, (QStringList{"10", "20", "30", "949999", "950000"}));  // branch 2's client is not there
    EXPECT_EQ(w->CbOrdem->currentText(), "Codigo");
    EXPECT_EQ(w->EdPesquisa->text(), "30");
    EXPECT_EQ(w->currentCode(), 30);
    // Zero pending handlers shows the queued pick window was actually opened and consumed.
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
}

// The lookup buttons stay disabled in Browse and become usable once Alterar puts the record in
// edit.
TEST_F(CadastroCliForPick, CodeBoxSearchButtonsWorkOnlyWhileEditingAndFillTheirBoxOrList)
{
    TFoCadastroCliFor* w = open();
    for (QPushButton* b : {w->BtnPesqMunicipio, w->BtnPesqPais, w->BtnPesqRamo1, w->BtnPesqContas, w->BtnPesqCarimbos})
        EXPECT_FALSE(b->isEnabled());
    select(w, 10);
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    ASSERT_EQ(w->state(), State::Alter);
    EXPECT_TRUE(w->BtnPesqRamo2->isEnabled());
    QStringList listed;
    // The activities come in the order of their descriptions; the list shows the one chosen.
    pick(&listed, {"9"});
    QTest::mouseClick(w->BtnPesqRamo2, Qt::LeftButton);
    EXPECT_EQ(listed, (QStringList{"7", "9", "4"}));
    EXPECT_EQ(w->fieldText("Cod_RamoAtiv2"), "9");
    ASSERT_EQ(w->codeLists("Cod_RamoAtiv2").size(), 1);
    EXPECT_EQ(w->codeLists("Cod_RamoAtiv2").front()->currentText(), "SERVICOS");
    // Stamps: several codes into one box.
    pick(&listed, {"3", "1"});
    QTest::mouseClick(w->BtnPesqCarimbos, Qt::LeftButton);
    EXPECT_EQ(w->fieldText("CodCarimbosAdiNFE"), "3,1");
    // Cancelling a pick leaves the box as it was.
    desktop::queueModalHandler([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    QTest::mouseClick(w->BtnPesqCarimbos, Qt::LeftButton);
    EXPECT_EQ(w->fieldText("CodCarimbosAdiNFE"), "3,1");

    // Saving returns to Browse, and the query reads the stored values of branch 1's client 10 to
    // confirm both picks reached the database.
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(w->state(), State::Browse);
    store::Query q(company, "SELECT Cod_RamoAtiv2, CodCarimbosAdiNFE FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 10");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_EQ(q.value(1).toString(), "3,1");
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
}

TEST_F(CadastroCliForPick, TenStampsAreKeptWhole)
{
    QStringList ten;
    for (int code = 101; code <= 110; ++code) {
        insertRow(company, "Carimbo.DB", {{"Car_Codigo", code}, {"CAR_DESC1", QString("CARIMBO %1").arg(code)}});
        ten << QString::number(code);
    }
    TFoCadastroCliFor* w = open();
    select(w, 10);
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    ASSERT_EQ(w->state(), State::Alter);
    QStringList listed;
    pick(&listed, ten);
    QTest::mouseClick(w->BtnPesqCarimbos, Qt::LeftButton);
    // Three digits per code times ten, plus nine commas: 30 + 9 = 39 characters, all kept on
    // screen and in the table.
    const QString all = ten.join(",");  // 39 characters
    EXPECT_EQ(w->fieldText("CodCarimbosAdiNFE"), all);
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(w->state(), State::Browse);
    store::Query q(company, "SELECT CodCarimbosAdiNFE FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 10");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).toString(), all);
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
}

// Printing is redirected to a file under a temporary home so the report's text can be read back.
TEST_F(CadastroCliForPick, ImprimirPrintsTheListThroughTheStandardReport)
{
    testsupport::TempHome printHome;
    reports::printState() = reports::PrintState{};
    reports::printState().outputFileOverride = printHome.file("lista.txt");
    TFoCadastroCliFor* w = open();
    // The standard-report layout window is closed with its Cancelar button, and printing still
    // goes ahead, as the file checks below require.
    desktop::queueModalHandler([](QDialog& d) {
        auto& layout = dynamic_cast<reports::TfoRelatorioPadrao&>(d);
        layout.BtCancelar->click();
        return layout.result();
    });
    // Scripted answers for the print dialog and the "Confirma Emissao" confirmation (Yes),
    // consumed by the click.
    printanswers::answerPrintDialog();
    dialogs.expectDlg("Confirma Emissao", desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    QTest::mouseClick(w->BtnImprimir, Qt::LeftButton);
    EXPECT_TRUE(w->BtnImprimir->isEnabled());
    QFile out(printHome.file("lista.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    EXPECT_TRUE(text.contains("Relat\xf3rio de Clientes e Fornecedores"));
    for (const char* name : {"MARIA SILVA", "ANA COSTA", "ANTONIO LIMA"})
        EXPECT_TRUE(text.contains(name)) << name;
    // Only branch 1's clients are printed; the other branch's client must not appear.
    EXPECT_FALSE(text.contains("OUTRA FILIAL"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    // Reset again so the file override does not carry into later tests.
    reports::printState() = reports::PrintState{};

    // Not while a record is being edited.
    select(w, 10);
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    EXPECT_FALSE(w->BtnImprimir->isEnabled());
}

// The Caps Lock hooks are replaced: the first reports the key as off, the second counts switch
// requests. Only the pass with the parameter set may switch it, exactly once.
TEST_F(CadastroCliForPick, CapsLockIsSwitchedOnAtOpeningWhenTheCompanyAsks)
{
    const desktop::CapsLock saved = desktop::capsLock();
    for (bool asked : {false, true}) {
        int switched = 0;
        desktop::capsLock() = {[] { return std::optional<bool>(false); }, [&] { ++switched; return true; }};
        if (asked)
            setParameter("CAPSAutomaticoCadClifor", QVariant(), true);
        // Parameters are reset so the opening reads the value just written.
        common::ResetParameters();
        TFoCadastroCliFor* w = open();
        EXPECT_EQ(switched, asked ? 1 : 0);
        // Closing and flushing deferred deletes releases the window, so the second pass opens a
        // new one that reads the parameter again.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The saved hooks are put back so later tests see the keyboard as before.
    desktop::capsLock() = saved;
}

}  // namespace
