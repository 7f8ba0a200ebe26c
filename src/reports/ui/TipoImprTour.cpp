/*
 * Registers four screenshot-tour steps, each a callback that builds a widget, shows it and returns
 * it to the tour. The two dialog steps share the one "Tipo de Impressão" dialog kept in
 * foTipoImpr, reached through shownDialog. The graphic-page step fills the engine's page buffer
 * inside the global print state, writes a PDF and renders an image from it, then puts the saved
 * state back. The preview step writes a small print file to the temp folder and opens it in a new
 * preview window.
 */
#include "reports/ui/TipoImprTour.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QPixmap>

#include "reports/TextReport.h"
#include "reports/ui/PrintGraphic.h"
#include "reports/ui/TipoImpr.h"
#include "reports/ui/VisualizaRelatorio.h"
#include "desktop/ui/Tour.h"

namespace reports {

namespace {

// The dialog the reports use, as it shows before a report.
TfoTipoImpr* shownDialog()
{
    // printSetup() returns a reference to the callback, so the no-op stays in place after this
    // step returns.
    TfoTipoImpr::printSetup() = [] {};  // no system dialog in the tour
    if (!foTipoImpr)
        foTipoImpr = new TfoTipoImpr;
    // Set before show(), so the dialog opens with the compressed choice whichever step calls this.
    printState().compression = kCompressed;
    foTipoImpr->show();
    return foTipoImpr;
}

// A page of a client list in the engine's buffer.
void fillSamplePage(PrintState& s)
{
    // A 132-column, 99-line page; the header and 42 rows below it fit within the length.
    s.pageWidth = 132;
    s.pageLength = 99;
    s.currentLine = 99;
    s.pageNumber = 0;  // the head of the first page outputs nothing before it
    LimpaPagina();
    CabecalhoPagina(QStringLiteral("RELACAO DE CLIENTES POR VENDEDOR"), QStringLiteral("VENDEDOR: 000003 - MARIA"));
    // l starts at the header's last line, and each ++l moves to the next row.
    int l = s.currentLine;
    EscreveTexto(++l, 1, QStringLiteral("CODIGO"));
    EscreveTexto(l, 8, QStringLiteral("NOME"));
    EscreveTexto(l, 50, QStringLiteral("TELEFONE"));
    EscreveTexto(l, 66, QStringLiteral("CIDADE"));
    // The rule spans the whole 132-column width.
    EscreveTexto(++l, 1, QString(132, u'-'));
    const QStringList names{"PADARIA PAO QUENTE LTDA", "MERCADO SAO JOAO", "OFICINA DO ZECA", "FERRAGEM ALIANCA",
                            "AGROPECUARIA BOA VISTA", "LOJA DE TINTAS COR & CIA", "RESTAURANTE SABOR CASEIRO"};
    for (int i = 0; i < 40; ++i) {
        ++l;
        // "%6.6d" pads to six digits: row 0 gives "000100".
        EscreveTexto(l, 1, QString::asprintf("%6.6d", 100 + i));
        // Names cycle by i % 7, so row 7 repeats the first name.
        EscreveTexto(l, 8, names[i % names.size()]);
        // Row 0 gives "(51)3333-1000", row 39 "(51)3333-1039".
        EscreveTexto(l, 50, QStringLiteral("(51)3333-%1").arg(1000 + i));
        EscreveTexto(l, 66, i % 2 ? QStringLiteral("PORTO ALEGRE") : QStringLiteral("CAXIAS DO SUL"));
    }
}

}  // namespace

void registerPrintTourSteps()
{
    tour::addStep(QStringLiteral("TfoTipoImpr"), []() -> QWidget* {
        TfoTipoImpr* d = shownDialog();
        // The handler is called directly, without a click on the button.
        d->RbTextoClick();
        return d;
    });
    tour::addStep(QStringLiteral("TfoTipoImpr-Grafico"), []() -> QWidget* {
        TfoTipoImpr* d = shownDialog();
        // click() checks the button as well as emitting its signals, as an operator's click would.
        d->RbGrafico->click();
        d->RbPaisagem->click();
        return d;
    });
    tour::addStep(QStringLiteral("PaginaGrafica"), []() -> QWidget* {
        if (foTipoImpr)
            foTipoImpr->hide();
        // saved is a copy; the state is restored from it once the PDF and the image are made.
        PrintState saved = printState();
        PrintState& s = printState();
        s.mode = u'G';
        s.orientation = u'R';
        s.compression = kCompressed;
        fillSamplePage(s);
        writePagePdf(s, QDir::temp().filePath(QStringLiteral("vocalvenda-pagina-grafica.pdf")));
        // Drawn from the same filled state as the PDF, at 96 dpi.
        const QImage page = renderPage(s, 96);
        printState() = saved;
        // Clears the page buffer again now that the saved state is back.
        LimpaPagina();
        // The top of the page at 96 dpi, as a screen shows it.
        auto* view = new QLabel;
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setWindowTitle(QStringLiteral("Página gráfica"));
        // Keeps the top 700 pixels, about 7.3 inches at 96 dpi.
        const QPixmap top = QPixmap::fromImage(page.copy(0, 0, page.width(), 700));
        view->setPixmap(top);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setStyleSheet(QStringLiteral("background: white"));
        view->setFixedSize(top.size());
        view->show();
        return view;
    });
    tour::addStep(QStringLiteral("TfoVisualizaRelatorio"), []() -> QWidget* {
        // A printed client list as the text preview shows it.
        PrintState s;
        s.pageLength = 66;
        s.pageWidth = 80;
        QStringList lines{QStringLiteral("RELACAO DE CLIENTES POR CIDADE"), QString(80, u'-')};
        const QStringList names{"PADARIA PAO QUENTE LTDA", "MERCADO SAO JOAO", "OFICINA DO ZECA", "FERRAGEM ALIANCA"};
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("%1 %2 %3")
                         .arg(100 + i, 6, 10, QLatin1Char('0'))
                         .arg(names[i % names.size()], -40)
                         .arg(i % 2 ? QStringLiteral("PORTO ALEGRE") : QStringLiteral("CAXIAS DO SUL"));
        const QString file = QDir::temp().filePath(QStringLiteral("vocalvenda-visualizar.prn"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n\f");
        out.close();
        auto* w = new TfoVisualizaRelatorio;
        // showFile splits the file with this state's page length of 66.
        w->showFile(file, s);
        w->show();
        return w;
    });
}

}  // namespace reports
