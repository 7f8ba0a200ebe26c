/*
 * The "Tipo de Impressão" dialog picks the printer or output target, compression, text or graphic
 * mode, orientation and lines per page, and it writes them into the shared PrintState only when OK
 * accepts. FormShow fills the dialog from PrintState and the suite's configuration each time the
 * program shows it. fillPrinterLists builds two parallel lists from a Printers.txt file or from
 * the system's queues, followed by the fixed entries. ComboBox2 stays hidden and mirrors ComboBox1
 * index for index. EscolheImpressao creates the dialog on its first call, keeps it until quit and
 * runs it modally.
 */
#include "reports/ui/TipoImpr.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextStream>
#include <QVBoxLayout>

#include "common/Parameters.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "reports/TextReport.h"
#include "reports/ui/PrintGraphic.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"

namespace reports {

// The one dialog, created by EscolheImpressao on first use and deleted when the application quits.
TfoTipoImpr* foTipoImpr = nullptr;

namespace {

// Appended after the printers in both lists. ComboBox1Change relies on "LPT1" being first, and
// fillPrinterLists relies on "VISUALIZAR" being last.
const QStringList kFixedEntries{"LPT1", "BROWSER", "EXCEL", "VISUALIZAR"};

// A file that cannot be opened gives an empty list, which leaves only the fixed entries.
QStringList readLines(const QString& path)
{
    QFile f(path);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// "Printers.txt" in a folder, found without regard to case; empty when there is none.
QString printersFile(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // Only the first match is used if several names qualify.
    const QStringList found = QDir(folder).entryList({QStringLiteral("Printers.txt")}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

// True when the marker file exists in the program folder; FormShow then labels remote-desktop
// printing as disabled.
bool serverMarkerPresent()
{
    return !QDir(desktop::Paths::programDir()).entryList({QStringLiteral("SERVIDOR.TXT")}, QDir::Files).isEmpty();
}


void runPrintSetup()
{
    // The system print setup for the graphic printer; its result is not read.
    QPrintDialog dialog(&graphicPrinter());
    desktop::execModal(dialog);
}

QRadioButton* radio(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Function objects returned by reference, so callers can assign a different queue reader or setup
// action; by default they hold printQueues and runPrintSetup.
std::function<PrintQueues()>& TfoTipoImpr::systemPrinters()
{
    static std::function<PrintQueues()> f = printQueues;
    return f;
}

std::function<void()>& TfoTipoImpr::printSetup()
{
    static std::function<void()> f = runPrintSetup;
    return f;
}

TfoTipoImpr::TfoTipoImpr(QWidget* parent) : QDialog(parent)
{
    setObjectName("foTipoImpr");
    setWindowTitle(QStringLiteral("Tipo de Impressão"));
    // Minimise and maximise only: "OK" is the way out (Escape still closes it, as "not OK").
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* printerLabel = new QLabel(QStringLiteral("Impressora"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(360);
    printerLabel->setBuddy(ComboBox1);
    // The hidden twin list: same entries and order as ComboBox1, so an index in one names the same
    // entry in the other.
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->hide();
    LbSistemaImpressao = new QLabel(this);
    LbSistemaImpressao->setObjectName("LbSistemaImpressao");
    LbSistemaImpressao->setWordWrap(true);
    LbSistemaImpressao->setStyleSheet(QStringLiteral("color: #b00000;"));
    LbSistemaImpressao->hide();

    GroupCompressao = new QGroupBox(this);
    RbCompactada = radio(QStringLiteral("Compactada"), "RbCompactada", GroupCompressao);
    RbNormal = radio(QStringLiteral("Normal"), "RbNormal", GroupCompressao);
    auto* compressao = new QVBoxLayout(GroupCompressao);
    compressao->addWidget(RbCompactada);
    compressao->addWidget(RbNormal);

    GroupModo = new QGroupBox(this);
    RbGrafico = radio(QStringLiteral("Grafico"), "RbGrafico", GroupModo);
    RbTexto = radio(QStringLiteral("Texto"), "RbTexto", GroupModo);
    auto* linesLabel = new QLabel(QStringLiteral("Linhas por pagina"), GroupModo);
    EdLinhas = new QLineEdit(GroupModo);
    EdLinhas->setObjectName("EdLinhas");
    // Up to three digits, with blanks shown as spaces.
    EdLinhas->setInputMask(QStringLiteral("009; "));
    EdLinhas->setFixedWidth(48);
    linesLabel->setBuddy(EdLinhas);
    auto* modo = new QGridLayout(GroupModo);
    modo->addWidget(RbGrafico, 0, 0);
    modo->addWidget(RbTexto, 1, 0);
    modo->addWidget(linesLabel, 0, 1);
    modo->addWidget(EdLinhas, 1, 1);

    GroupOrientacao = new QGroupBox(this);
    RbRetrato = radio(QStringLiteral("Retrato"), "RbRetrato", GroupOrientacao);
    RbPaisagem = radio(QStringLiteral("Paisagem"), "RbPaisagem", GroupOrientacao);
    auto* orientacao = new QVBoxLayout(GroupOrientacao);
    orientacao->addWidget(RbRetrato);
    orientacao->addWidget(RbPaisagem);
    GroupOrientacao->hide();

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setCursor(Qt::PointingHandCursor);
    // Clicks on this label are caught by eventFilter; the label acts as a switch that turns
    // remote-desktop printing off.
    Label1->installEventFilter(this);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");

    desktop::onSignal(RbTexto, &QRadioButton::clicked, this, QString(), [this] { RbTextoClick(); });
    desktop::onSignal(RbGrafico, &QRadioButton::clicked, this, QString(), [this] { RbGraficoClick(); });
    desktop::onSignal(RbRetrato, &QRadioButton::clicked, this, QString(), [this] { RbRetratoClick(); });
    desktop::onSignal(RbPaisagem, &QRadioButton::clicked, this, QString(), [this] { RbPaisagemClick(); });
    desktop::onSignal(RbCompactada, &QRadioButton::clicked, this, QString(), [this] { CompressaoClick(); });
    desktop::onSignal(RbNormal, &QRadioButton::clicked, this, QString(), [this] { CompressaoClick(); });
    // activated fires only for the operator's own choices, not for setCurrentIndex calls made by
    // the code.
    desktop::onSignal(ComboBox1, &QComboBox::activated, this, QString(), [this] { ComboBox1Change(); });
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    ComboBox1->installEventFilter(this);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupCompressao);
    groups->addWidget(GroupModo);
    groups->addWidget(GroupOrientacao);
    groups->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerLabel);
    layout->addWidget(ComboBox1);
    layout->addWidget(LbSistemaImpressao);
    layout->addLayout(groups);
    layout->addLayout(bottom);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
}

void TfoTipoImpr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program refill the dialog, not restores by the window system.
    if (!event->spontaneous())
        FormShow();
}

bool TfoTipoImpr::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease)
        Label1Click();
    // In graphic mode, focus reaching the printer list opens the print setup dialog.
    if (watched == ComboBox1 && event->type() == QEvent::FocusIn && RbGrafico->isChecked())
        printSetup()();
    // Events are always passed on, never consumed here.
    return QDialog::eventFilter(watched, event);
}

void TfoTipoImpr::FormShow()
{
    PrintState& s = printState();
    const shell::LoginContext& ctx = shell::loginContext();

    // The local print folder as the suite configures it; files go to the print folder
    // setting whatever it says.
    QString localDir = common::ReadIniText(QDir(desktop::Paths::suiteDir()).filePath("ConfigZelvar.ini"),
                                           QStringLiteral("DirImpTmp"), QStringLiteral("Dir"));
    // Without the suite setting, the program's own print folder is shown.
    if (localDir.isEmpty())
        localDir = desktop::Paths::printDir();
    Label1->setText(QStringLiteral("*** Impressão Local"));
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    Label2->setText(QStringLiteral("Dir. de impressão: ") + localDir);
    // In a remote-desktop session the subfolder comes from the program folder's ini file if set
    // there, otherwise from the company parameter for the current branch, and finally "C".
    if (ctx.TermServ) {
        // The company parameter is read only when remote-desktop printing can use it.
        const QString override = common::ReadIniText(QDir(desktop::Paths::programDir()).filePath("ConfigZelvar.ini"),
                                                     QStringLiteral("DirImpTmpTS"), QStringLiteral("Dir"));
        s.remoteSubdir = override.isEmpty()
                             ? common::ParamText(QString::fromLatin1(shell::kZelvar), QString::number(ctx.Filial),
                                                 QStringLiteral("DirImpTmp"))
                             : override;
        if (s.remoteSubdir.isEmpty())
            s.remoteSubdir = QStringLiteral("C");
        Label1->setText(QStringLiteral("*** Impressão via TS Habilitada"));
        Label1->setStyleSheet(QStringLiteral("color: red"));
        Label2->setText(s.remoteSubdir.isEmpty() ? QStringLiteral("Dir. de impressão:  \\\\tsclient\\c")
                                                 : QStringLiteral("Dir. de impressão:  em \\\\tsclient\\") +
                                                       s.remoteSubdir);
    }
    // The marker changes only the label; TermServ keeps its value.
    if (serverMarkerPresent()) {
        Label1->setText(QStringLiteral("*** Impressão via TS Desabilitada"));
        Label1->setStyleSheet(QStringLiteral("color: red"));
    }

    // The lists are rebuilt before the radio buttons are set from PrintState.
    fillPrinterLists();

    RbCompactada->setChecked(s.compression == kCompressed);
    RbNormal->setChecked(s.compression == kNormal);
    RbTexto->setChecked(s.mode == u'T');
    RbGrafico->setChecked(s.mode == u'G');
    GroupOrientacao->setVisible(s.mode == u'G');
    // The printer list is disabled in graphic mode, where output goes through the graphic
    // printer's setup.
    ComboBox1->setEnabled(s.mode != u'G');
    if (s.mode == u'G') {
        RbRetrato->setChecked(s.orientation == u'R');
        RbPaisagem->setChecked(s.orientation == u'P');
        selectOrientation();
    }
    // Text mode always reopens with 66 lines per page, whatever was chosen before.
    if (s.mode == u'T')
        s.linesChosen = 66;
    // "%3.3d" pads to three digits, for example 66 becomes "066".
    EdLinhas->setText(QString::asprintf("%3.3d", s.linesChosen));
    // Keeps the twin on the same entry when the restored choice still has its stored name.
    if (ComboBox1->currentText() == s.printerName)
        ComboBox2->setCurrentIndex(ComboBox1->currentIndex());
    raise();
    activateWindow();
}

void TfoTipoImpr::fillPrinterLists()
{
    const PrintState& s = printState();
    // The index survives the refill while this dialog lives; a dialog just created reports -1.
    int remembered = ComboBox1->currentIndex();
    ComboBox1->clear();
    ComboBox2->clear();
    // Printers.txt in the print folder wins; the data folder is tried only when that file is
    // missing.
    QString file = printersFile(desktop::Paths::printDir());
    if (file.isEmpty())
        file = printersFile(shell::loginContext().DirDados);
    if (!file.isEmpty()) {
        const QStringList lines = readLines(file);
        ComboBox1->addItems(lines);
        ComboBox2->addItems(lines);
        LbSistemaImpressao->hide();
    } else {
        const PrintQueues system = systemPrinters()();
        // The entry shows the printer; the queue it prints on is kept whole as the entry's
        // data (and in the twin list), never read back out of the text shown.
        for (const PrintQueue& q : system.queues) {
            // For example, a queue named "hp1" described as "Office" shows as "Office on hp1",
            // with "hp1" stored as the entry's data.
            ComboBox1->addItem(q.description + QStringLiteral(" on ") + q.name, q.name);
            ComboBox2->addItem(q.name);
        }
        // Without a print system, or without a queue in it, the list says why it holds
        // only the fixed entries.
        if (!system.available)
            LbSistemaImpressao->setText(QStringLiteral("Sistema de impressão (CUPS) indisponível: ") + system.message);
        else if (system.queues.isEmpty())
            LbSistemaImpressao->setText(QStringLiteral("Nenhuma impressora instalada no sistema de impressão."));
        LbSistemaImpressao->setVisible(!system.available || system.queues.isEmpty());
    }
    ComboBox1->addItems(kFixedEntries);
    ComboBox2->addItems(kFixedEntries);
    // A dialog made anew finds the last choice by its name.
    if (remembered < 0 && !s.printerName.isEmpty())
        remembered = ComboBox1->findText(s.printerName);
    // Outside remote sessions a choice that is still unknown falls to the last entry. In a remote
    // session it can stay -1, and OK then does nothing until a printer is picked.
    if (remembered < 0 && !shell::loginContext().TermServ)
        remembered = ComboBox1->count() - 1;  // "VISUALIZAR"
    // An index past the end, left from a longer list, selects nothing; for example, 7 with 5
    // entries gives -1.
    ComboBox1->setCurrentIndex(remembered < ComboBox1->count() ? remembered : -1);
}

// Lines per page of graphic mode, from compression and orientation.
void TfoTipoImpr::setGraphicLines()
{
    const bool portrait = !RbPaisagem->isChecked();
    // Normal print: 70 portrait, 50 landscape. Compressed print: 99 portrait, 73 landscape.
    const int lines = RbNormal->isChecked() ? (portrait ? 70 : 50) : (portrait ? 99 : 73);
    EdLinhas->setText(QString::asprintf("%3.3d", lines));
}

void TfoTipoImpr::selectOrientation()
{
    // Graphic mode always has an orientation; portrait is the default when neither is checked.
    if (!RbRetrato->isChecked() && !RbPaisagem->isChecked())
        RbRetrato->setChecked(true);
}

void TfoTipoImpr::RbTextoClick()
{
    RbTexto->setChecked(true);
    GroupOrientacao->hide();
    ComboBox1->setEnabled(true);
    // Text mode resets to 66 editable lines.
    EdLinhas->setText(QStringLiteral("066"));
    EdLinhas->setReadOnly(false);
}

void TfoTipoImpr::RbGraficoClick()
{
    GroupOrientacao->show();
    selectOrientation();
    setGraphicLines();
    ComboBox1->setEnabled(false);
    // Every click on graphic opens the print setup again.
    printSetup()();
}

void TfoTipoImpr::RbRetratoClick()
{
    // The same portrait figures setGraphicLines uses: 70 for normal, 99 for compressed.
    EdLinhas->setText(RbNormal->isChecked() ? QStringLiteral("070") : QStringLiteral("099"));
}

void TfoTipoImpr::RbPaisagemClick()
{
    // The same landscape figures setGraphicLines uses: 50 for normal, 73 for compressed.
    EdLinhas->setText(RbNormal->isChecked() ? QStringLiteral("050") : QStringLiteral("073"));
}

void TfoTipoImpr::CompressaoClick()
{
    if (RbGrafico->isChecked())
        setGraphicLines();
}

void TfoTipoImpr::ComboBox1Change()
{
    // Index 0 is "LPT1" and -1 is any printer entry, so only the last three fixed entries force
    // text mode.
    if (kFixedEntries.indexOf(ComboBox1->currentText()) > 0)  // "BROWSER", "EXCEL", "VISUALIZAR"
        RbTextoClick();
}

void TfoTipoImpr::Label1Click()
{
    // Turns remote-desktop printing off in the shared login context, so later showings skip that
    // branch, and OK no longer picks the 'T' destination.
    shell::loginContext().TermServ = false;
    Label1->hide();
}

void TfoTipoImpr::BtnOkClick()
{
    // With nothing selected the dialog stays open.
    if (ComboBox1->currentIndex() < 0)
        return;
    const QString chosen = ComboBox1->currentText();
    // BROWSER and EXCEL ignore the typed lines and always store 90.
    const bool wide = chosen == QLatin1String("BROWSER") || chosen == QLatin1String("EXCEL");
    // A page of no lines would print empty pages without end: the dialog stays open.
    const desktop::Reading<qint64> lines = desktop::readInteger(EdLinhas->text(), 1, 999);
    if (!wide && !lines.hasValue()) {
        desktop::dialogs().messageDlg(QStringLiteral("Linhas por pagina: informe de 1 a 999."),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        EdLinhas->setFocus(Qt::OtherFocusReason);
        EdLinhas->selectAll();
        return;
    }
    PrintState& s = printState();
    s.compression = RbNormal->isChecked() ? kNormal : kCompressed;
    s.mode = RbGrafico->isChecked() ? u'G' : u'T';
    s.orientation = RbPaisagem->isChecked() ? u'P' : u'R';
    s.linesChosen = wide ? 90 : int(lines.value);
    s.printerName = chosen;
    // Moves the twin to the same entry before its text is read as the target.
    ComboBox2->setCurrentIndex(ComboBox1->currentIndex());
    const QString queue = ComboBox1->currentData(Qt::UserRole).toString();
    // A system queue prints on the name stored with the entry; file entries and fixed entries
    // print on the twin's text.
    s.printTarget = queue.isEmpty() ? ComboBox2->currentText() : queue;
    // Fixed entries map to their own destinations; any printer entry gets 'T' in text mode during
    // a remote session, otherwise 'I'.
    if (chosen == QLatin1String("VISUALIZAR"))
        s.destination = u'V';
    else if (chosen == QLatin1String("BROWSER"))
        s.destination = u'@';
    else if (chosen == QLatin1String("EXCEL"))
        s.destination = u'$';
    else
        s.destination = (s.mode == u'T' && shell::loginContext().TermServ) ? u'T' : u'I';
    accept();
}

bool EscolheImpressao()
{
    if (!foTipoImpr) {
        foTipoImpr = new TfoTipoImpr;
        // The dialog has no parent, so it is deleted explicitly at quit and the pointer cleared.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete foTipoImpr;
            foTipoImpr = nullptr;
        });
    }
    // Only BtnOkClick accepts; Escape rejects the dialog, so it returns false.
    return desktop::execModal(*foTipoImpr) == QDialog::Accepted;
}

}  // namespace reports
