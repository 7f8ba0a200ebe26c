/*
 * Tests the clients-by-city report. readPorCidade turns a PorCidadeRequest into a filter, or shows
 * an error dialog and returns empty. printPorCidade then writes the listing, which expectOutput
 * compares with a stored file. The add helper seeds clients with city, state and an Ativo flag.
 * printedCodes re-reads the printed file to recover client codes in order, so filter cases need no
 * stored file. The window tests drive TfoRelClientesPorCidade through its buttons, its city panel
 * and scripted dialogs.
 */
#include "ContactReportsFixture.h"

#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "reports/PorCidade.h"
#include "reports/ui/RelClientesPorCidade.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using reports::PorCidadeRequest;

// Seven clients of branch 1 in four cities of three states, "BOM JESUS" in two states, one
// inactive, one without a city; and one of branch 2.
class PorCidade : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        // Concept 2's MSG_TELA is the text printed under "CONC" for installations 132 and 277;
        // client 10 refers to it through Cod_Conc.
        insertRow(company, "Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "BOM"}, {"MSG_TELA", "CLIENTE PONTUAL E BOM PAGADOR"}});
        add(10, "BETA LTDA", "PORTO ALEGRE", "RS",
            {{"DDDFone1", "51"},
             {"TELEFONE1", "32215566"},
             {"NOM_CONTAT", "JOAO"},
             {"ENDERECO", "RUA DA PRAIA"},
             {"NUMERO", 1250},
             {"BAIRRO", "CENTRO"},
             {"CGC", "11222333000181"},
             {"INSC_EST", "0960012345"},
             {"Cod_Conc", 2},
             {"DATA_ULTC", QDate(2026, 11, 30)}});
        // ALFA sorts before BETA inside PORTO ALEGRE, so the default listing prints 20 before 10.
        add(20, "ALFA SA", "PORTO ALEGRE", "RS", {{"ENDERECO", "AV IPIRANGA"}});
        add(30, "GAMA", "CANOAS", "RS");
        add(40, "DELTA", "BOM JESUS", "SC");
        add(50, "EPSILON", "BOM JESUS", "RS");
        // ZETA is the inactive client; only the "inactive left out" case drops code 60.
        add(60, "ZETA", "CURITIBA", "PR", {{"Ativo", false}});
        // Client 70 has an empty city and is absent from every listing checked here, even with the
        // defaults.
        add(70, "SEM CIDADE", "", "RS");
        // Branch-2 client; only the case that sets filial to 2 lists it.
        add(80, "DA FILIAL DOIS", "PORTO ALEGRE", "RS", {}, 2);
    }
    void TearDown() override
    {
        delete reports::foRelClientesPorCidade;
        ContactReports::TearDown();
    }

    // extra is taken by value, so the keys inserted below never reach the caller's map.
    void add(int code, const QString& nome, const QString& cidade, const QString& estado, QVariantMap extra = {},
             int filial = 1)
    {
        extra.insert("CIDADE", cidade);
        extra.insert("ESTADO", estado);
        // Ativo defaults to true unless the caller set it, as ZETA does with false.
        if (!extra.contains("Ativo"))
            extra.insert("Ativo", true);
        insertClient(company, filial, code, nome, extra);
    }

    // If readPorCidade refuses the request, printPorCidade is not called and print returns false.
    bool print(const PorCidadeRequest& r)
    {
        const auto filtro = reports::readPorCidade(r);
        return filtro && reports::printPorCidade(*filtro);
    }

    // The codes printed, in order (a client's first line has its code at column 5).
    QList<int> printedCodes(const PorCidadeRequest& r)
    {
        // Removing the file first keeps a previous case's output from being counted again.
        QFile::remove(outputPath());
        EXPECT_TRUE(print(r));
        QList<int> codes;
        for (const QByteArray& line : output().split('\n')) {
            bool ok = false;
            // For a line such as "    000010 BETA LTDA", mid(4, 6) gives "000010", which reads as
            // 10. Lines with a blank at column 5 or without four leading blanks are skipped.
            const int code = line.mid(4, 6).toInt(&ok);
            if (ok && line.startsWith("    ") && line.at(4) != ' ')
                codes << code;
        }
        return codes;
    }
};

TEST_F(PorCidade, ByCityTwoStatesOfOneCityNameAreTwoGroups)
{
    // The default request makes one group per city and state, which is why "BOM JESUS" of SC and
    // of RS print as two groups.
    ASSERT_TRUE(print({}));
    expectOutput("porcidade_cidade.txt");
    EXPECT_FALSE(output().contains("CONC"));
    EXPECT_FALSE(output().contains('\x12')) << "no closing character 18";
}

// A state change prints a blank line, the state line and the city line; a city change in a
// state, a blank line and the city line.
TEST_F(PorCidade, ByStateThenCityEachBreakHasItsLines)
{
    PorCidadeRequest r;
    r.separarPorEstado = true;
    ASSERT_TRUE(print(r));
    expectOutput("porcidade_estado.txt");
}

// Installations 132 and 277 print the client's concept (its first 15 characters) under
// "CONC"; any other prints neither.
TEST_F(PorCidade, OnlyInstallations132And277PrintTheConcept)
{
    // 131 and 0 are installations next to and far from the two that show the concept.
    for (const int fatModNf : {132, 277, 131, 0}) {
        shell::loginContext().FatModNf = fatModNf;
        PorCidadeRequest r;
        // Ending at code 000010 limits the listing to BETA, the only client with a concept.
        r.codigoFinal = "000010";
        ASSERT_TRUE(print(r));
        const bool shown = fatModNf == 132 || fatModNf == 277;
        EXPECT_EQ(output().contains("CONC"), shown) << fatModNf;
        // The first 15 characters are "CLIENTE PONTUAL"; finding a blank after it, but not " E",
        // shows the text was cut at 15.
        EXPECT_EQ(output().contains("CLIENTE PONTUAL "), shown) << fatModNf;
        EXPECT_FALSE(output().contains("CLIENTE PONTUAL E")) << fatModNf;
    }
    shell::loginContext().FatModNf = 132;
    PorCidadeRequest r;
    // Ending at 000020 adds ALFA, which has no concept, to the stored listing.
    r.codigoFinal = "000020";
    ASSERT_TRUE(print(r));
    expectOutput("porcidade_conceito.txt");
}

// On short pages the head comes again without the state and city lines, and a client's
// second line stays on the page of its first.
TEST_F(PorCidade, APageBreakRepeatsOnlyThePageHead)
{
    // Short 16-line pages force several page breaks; the test expects five page starts in all.
    setPrintState(16);
    PorCidadeRequest r;
    r.separarPorEstado = true;
    ASSERT_TRUE(print(r));
    EXPECT_EQ(output().count(contactreports::kPageStart), 5);
    expectOutput("porcidade_quebra.txt");
}

TEST_F(PorCidade, EachFieldNarrowsTheListing)
{
    // The register's cities come back sorted and distinct. They include CURITIBA of the inactive
    // client, exclude the empty city, and list PORTO ALEGRE once even though branch 2 also has it.
    const QStringList cities = reports::cidadesDoCadastro();
    EXPECT_EQ(cities, QStringList({"BOM JESUS", "CANOAS", "CURITIBA", "PORTO ALEGRE"}));
    struct Case {
        const char* name;
        PorCidadeRequest request;
        QList<int> codes;
    };
    // Builds a request from the defaults with one change applied, so each case shows only what it
    // narrows.
    auto with = [](auto change) {
        PorCidadeRequest r;
        change(r);
        return r;
    };
    // Default order is city, then state, then name. For example, BOM JESUS gives 50 (RS) before 40
    // (SC), and PORTO ALEGRE gives ALFA 20 before BETA 10. A lower-case "rs" matches no client.
    // Picking every listed city filters nothing.
    const Case cases[] = {
        {"defaults", {}, {50, 40, 30, 60, 20, 10}},
        {"codes 20 to 50", with([](auto& r) { r.codigoInicial = "000020"; r.codigoFinal = "000050"; }),
         {50, 40, 30, 20}},
        {"cities C to CZ", with([](auto& r) { r.cidadeInicial = "C"; r.cidadeFinal = "CZ"; }), {30, 60}},
        {"names B to E", with([](auto& r) { r.nomeInicial = "B"; r.nomeFinal = "E"; }), {40, 10}},
        {"state RS", with([](auto& r) { r.estado = "RS"; }), {50, 30, 20, 10}},
        {"state in lower case", with([](auto& r) { r.estado = "rs"; }), {}},
        {"inactive left out", with([](auto& r) { r.imprimirInativos = false; }), {50, 40, 30, 20, 10}},
        {"picked cities", with([&](auto& r) { r.cidadesSelecionadas = {"CURITIBA", "CANOAS"}; r.cidadesDaLista = cities; }),
         {30, 60}},
        {"every city picked", with([&](auto& r) { r.cidadesSelecionadas = cities; r.cidadesDaLista = cities; }),
         {50, 40, 30, 60, 20, 10}},
        {"by state", with([](auto& r) { r.separarPorEstado = true; }), {60, 50, 30, 20, 10, 40}},
        {"branch 2", with([](auto& r) { r.filial = 2; }), {80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedCodes(c.request), c.codes) << c.name;
}

// Names and cities compare without letter case or accents, as the register orders them:
// an accented capital lies inside the default "zzz…" ends, and a picked city is listed.
TEST_F(PorCidade, AccentedNamesAndCitiesLieInsideTheirRanges)
{
    // Accented and lower-case names and cities test that comparisons ignore case and accents.
    add(90, "ÉRICA", "ÁGUAS LINDAS", "GO");
    add(91, "ÁLVARO", "CANOAS", "RS");
    // "érechim" falls in the range E to F, and "úrsula" counts as starting from É because É
    // compares as E.
    add(92, "úrsula", "érechim", "RS");
    const QStringList cities = reports::cidadesDoCadastro();
    struct Case {
        const char* name;
        PorCidadeRequest request;
        QList<int> codes;  // sorted
    };
    auto with = [](auto change) {
        PorCidadeRequest r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"defaults", {}, {10, 20, 30, 40, 50, 60, 90, 91, 92}},
        {"the accented city picked",
         with([&](auto& r) { r.cidadesSelecionadas = {"ÁGUAS LINDAS"}; r.cidadesDaLista = cities; }), {90}},
        {"cities a to b typed in lower case", with([](auto& r) { r.cidadeInicial = "a"; r.cidadeFinal = "b"; }), {90}},
        {"cities from Águas to the default end", with([](auto& r) { r.cidadeInicial = "Águas"; }),
         {10, 20, 30, 40, 50, 60, 90, 91, 92}},
        {"cities E to F", with([](auto& r) { r.cidadeInicial = "E"; r.cidadeFinal = "F"; }), {92}},
        {"names A to B", with([](auto& r) { r.nomeInicial = "A"; r.nomeFinal = "B"; }), {20, 91}},
        {"names from É", with([](auto& r) { r.nomeInicial = "É"; }), {30, 50, 60, 90, 92}},
    };
    for (const Case& c : cases) {
        QList<int> codes = printedCodes(c.request);
        // Sorting removes the print order, which this test does not check.
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

// A filter applies only when the pick is non-empty and leaves out some city of the list. Picking
// all, in any order or with extras like "D", filters nothing.
TEST_F(PorCidade, ThePickedCitiesFilterOnlyWhenSomeOfTheListAreLeftOut)
{
    const QStringList list{"A", "B", "C"};
    struct Case {
        QStringList picked;
        bool filters;
    };
    const Case cases[] = {{{}, false}, {{"B"}, true}, {{"A", "B"}, true}, {{"C", "A", "B"}, false}, {{"A", "B", "C", "D"}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(reports::filtraCidades(c.picked, list), c.filters) << c.picked.join(',').toStdString();
}

TEST_F(PorCidade, WrongEntriesAreRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        PorCidadeRequest request;
        QString message;
    };
    auto with = [](auto change) {
        PorCidadeRequest r;
        change(r);
        return r;
    };
    // A code is read as an integer, and its error message quotes the text as typed.
    const Case cases[] = {
        {"letters in a code", with([](auto& r) { r.codigoInicial = "0001x0"; }), "'0001x0' is not a valid integer value"},
        {"codes reversed", with([](auto& r) { r.codigoInicial = "000200"; r.codigoFinal = "000100"; }),
         reports::kCodigoInicialMaior},
        {"cities reversed", with([](auto& r) { r.cidadeInicial = "PORTO"; r.cidadeFinal = "CANOAS"; }),
         reports::kCidadeInicialMaior},
        {"names reversed", with([](auto& r) { r.nomeInicial = "Z"; r.nomeFinal = "A"; }), reports::kNomeInicialMaior},
    };
    for (const Case& c : cases) {
        // The error dialog is queued before the call that raises it.
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(reports::readPorCidade(c.request)) << c.name;
        EXPECT_TRUE(dialogs.allUsed()) << c.name;
    }
}

static QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST_F(PorCidade, TheWindowShowsItsDefaultsAndOpensAndClosesTheCityPanel)
{
    // QPointer lets later steps see whether the window has been deleted.
    QPointer<reports::TfoRelClientesPorCidade> w =
        static_cast<reports::TfoRelClientesPorCidade*>(reports::openRelClientesPorCidade());
    ASSERT_EQ(w, reports::foRelClientesPorCidade);
    EXPECT_EQ(w->windowTitle(), "Clientes por Cidade");
    EXPECT_EQ(w->EdCodigoInicial->text(), "000000");
    EXPECT_EQ(w->EdCodigoFinal->text(), "999999");
    EXPECT_EQ(w->EdCidadeInicial->text(), "");
    EXPECT_EQ(w->EdCidadeFinal->text(), QString(31, 'z'));
    EXPECT_EQ(w->EdNomeInicial->text(), "");
    EXPECT_EQ(w->EdNomeFinal->text(), QString(27, 'z'));
    EXPECT_EQ(w->EdEstado->text(), "");
    EXPECT_TRUE(w->CkInativos->isChecked());
    EXPECT_FALSE(w->CkSepararEstado->isChecked());
    EXPECT_EQ(w->BtnOk->text(), "Ok");
    EXPECT_EQ(w->BtnCancelar->text(), "Cancelar");

    EXPECT_FALSE(w->PnCidades->isVisible());
    // Closed, the window is 355 wide; opening the panel widens it to 845 and moves it to x 40, and
    // closing restores the earlier position.
    EXPECT_EQ(w->width(), 355);
    EXPECT_EQ(w->BtnFiltroCidades->text(), ">>");
    EXPECT_EQ(w->BtnFiltroCidades->toolTip(),
              "Exibe filtro por cidades (permite selecionar algumas cidades para filtro)");
    w->move(300, 120);
    const QPoint narrow = w->pos();
    QTest::mouseClick(w->BtnFiltroCidades, Qt::LeftButton);
    EXPECT_TRUE(w->PnCidades->isVisible());
    EXPECT_EQ(w->width(), 845);
    EXPECT_EQ(w->x(), 40);
    EXPECT_EQ(w->BtnFiltroCidades->text(), "<<");
    EXPECT_EQ(w->BtnFiltroCidades->toolTip(), "Oculta filtro por cidades");
    EXPECT_EQ(w->EdLocalizar->toolTip(), "Procurar por cidade...");
    QTest::mouseClick(w->BtnFiltroCidades, Qt::LeftButton);
    EXPECT_FALSE(w->PnCidades->isVisible());
    EXPECT_EQ(w->width(), 355);
    EXPECT_EQ(w->pos(), narrow);
    EXPECT_EQ(w->BtnFiltroCidades->text(), ">>");
}

TEST_F(PorCidade, TheCityPanelPicksAndDropsCities)
{
    auto* w = static_cast<reports::TfoRelClientesPorCidade*>(reports::openRelClientesPorCidade());
    QTest::mouseClick(w->BtnFiltroCidades, Qt::LeftButton);
    EXPECT_EQ(items(w->LbCidades), QStringList({"BOM JESUS", "CANOAS", "CURITIBA", "PORTO ALEGRE"}));
    EXPECT_EQ(items(w->LbSelecionadas), QStringList());

    // ">" adds the current city and moves on; a city is never picked twice.
    QTest::mouseClick(w->BtnAdiciona, Qt::LeftButton);
    QTest::mouseClick(w->BtnAdiciona, Qt::LeftButton);
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"BOM JESUS", "CANOAS"}));
    EXPECT_EQ(w->LbCidades->currentItem()->text(), "CURITIBA");
    w->LbCidades->setCurrentRow(0);
    // Row 0 is BOM JESUS again, so the selection stays unchanged.
    QTest::mouseClick(w->BtnAdiciona, Qt::LeftButton);
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"BOM JESUS", "CANOAS"}));

    // "Localizar" moves to the first city that starts with the text, in any case.
    QTest::keyClicks(w->EdLocalizar, "po");
    EXPECT_EQ(w->LbCidades->currentItem()->text(), "PORTO ALEGRE");

    // A double-click adds a city, or drops a picked one.
    emit w->LbCidades->itemDoubleClicked(w->LbCidades->currentItem());
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"BOM JESUS", "CANOAS", "PORTO ALEGRE"}));
    emit w->LbSelecionadas->itemDoubleClicked(w->LbSelecionadas->item(0));
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"CANOAS", "PORTO ALEGRE"}));

    // "<" drops the current picked city; "<<" drops them all; ">>" picks every city.
    w->LbSelecionadas->setCurrentRow(1);
    QTest::mouseClick(w->BtnRemove, Qt::LeftButton);
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"CANOAS"}));
    // ">>" appends only the missing cities after CANOAS, so CANOAS stays first, and request()
    // reports all four.
    QTest::mouseClick(w->BtnAdicionaTodas, Qt::LeftButton);
    EXPECT_EQ(items(w->LbSelecionadas), QStringList({"CANOAS", "BOM JESUS", "CURITIBA", "PORTO ALEGRE"}));
    EXPECT_EQ(w->request().cidadesSelecionadas.size(), 4);
    QTest::mouseClick(w->BtnRemoveTodas, Qt::LeftButton);
    EXPECT_EQ(items(w->LbSelecionadas), QStringList());

    // Each opening is a new window: narrow, with an empty selection and the designed
    // fields, whether the earlier one is still shown or was hidden.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        QPointer<reports::TfoRelClientesPorCidade> earlier = w;
        QTest::mouseClick(w->BtnAdiciona, Qt::LeftButton);
        w->EdNomeInicial->setText("MARIA");
        if (hidden)
            w->hide();
        w = static_cast<reports::TfoRelClientesPorCidade*>(reports::openRelClientesPorCidade());
        EXPECT_TRUE(earlier.isNull());
        EXPECT_EQ(w, reports::foRelClientesPorCidade);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->PnCidades->isVisible());
        EXPECT_EQ(w->width(), 355);
        EXPECT_EQ(items(w->LbSelecionadas), QStringList());
        EXPECT_EQ(w->EdNomeInicial->text(), "");
        // Opens the new window's panel so the next round starts like the first.
        QTest::mouseClick(w->BtnFiltroCidades, Qt::LeftButton);
    }
}

// "Ok": the print dialog, then "Confirma Emissao"; declining prints nothing. The picked
// cities narrow the pages; printing closes and releases the window.
TEST_F(PorCidade, OkAsksThePrintDialogThenTheConfirmationAndPrintsThePickedCities)
{
    QPointer<reports::TfoRelClientesPorCidade> w =
        static_cast<reports::TfoRelClientesPorCidade*>(reports::openRelClientesPorCidade());
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::No);
    QTest::mouseClick(w->BtnOk, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(outputWritten());
    // A declined confirmation leaves the window alive.
    ASSERT_FALSE(w.isNull());

    QTest::mouseClick(w->BtnFiltroCidades, Qt::LeftButton);
    // Row 1 of the sorted city list is CANOAS.
    w->LbCidades->setCurrentRow(1);
    QTest::mouseClick(w->BtnAdiciona, Qt::LeftButton);  // CANOAS
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    QTest::mouseClick(w->BtnOk, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    // The printed window is released through a deferred delete, so posted deletes are flushed
    // before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(output().contains("  CIDADE: CANOAS / RS"));
    EXPECT_FALSE(output().contains("PORTO ALEGRE"));
}

}  // namespace
