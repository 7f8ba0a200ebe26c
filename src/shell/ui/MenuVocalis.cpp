/*
 * Builds the main menu window and keeps its task items tied to a process-wide table of opener
 * functions, keyed by each item's object name. Items made by addItem start disabled, and
 * applyOpeners enables each one whose name is in the table. setOpener and clearOpeners change the
 * table and then refresh the window foMenuVocalis points at, if there is one. A click looks its
 * opener up at that moment, so rebinding a name needs no reconnection. The window's placement is
 * read from an INI group at construction and written back on close.
 */
#include "shell/ui/MenuVocalis.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QSettings>
#include <QShowEvent>

#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "shell/ui/MenuFilial.h"

namespace shell {

TfoMenuVocalis* foMenuVocalis = nullptr;

namespace {

// Built on first call and shared by every menu window, so openers can be bound before any menu
// exists and still apply to menus made later.
QHash<QString, std::function<void()>>& openers()
{
    static QHash<QString, std::function<void()>> table;
    return table;
}

// The placement section is named after the window, as every placement file of the program.
const char* const kSection = "foMenuVocalis";

}  // namespace

TfoMenuVocalis::TfoMenuVocalis(QWidget* parent) : QMainWindow(parent), ref_(foMenuVocalis, this)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Sistema de Vocalvenda"));

    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    // Keeps the bar drawn inside this window even on platforms whose menus would otherwise move to
    // a global system bar.
    MainMenu1->setNativeMenuBar(false);

    QMenu* cadastros = MainMenu1->addMenu(QStringLiteral("Cadastros"));
    ClientesFornecedores1 = addItem(cadastros, "ClientesFornecedores1", QStringLiteral("Clientes/Fornecedores"));
    Equipamento1 = addItem(cadastros, "Equipamento1", QStringLiteral("Equipamento"));
    EquipamentoCliente1 = addItem(cadastros, "EquipamentoCliente1", QStringLiteral("Equipamento p/Cliente"));
    MarcaEquipamento1 = addItem(cadastros, "MarcaEquipamento1", QStringLiteral("Marca Equipamento"));
    ModeloEquipamento1 = addItem(cadastros, "ModeloEquipamento1", QStringLiteral("Modelo Equipamento"));
    RamoAtividade1 = addItem(cadastros, "RamoAtividade1", QStringLiteral("Ramo de Atividade"));
    TipoEquipamento1 = addItem(cadastros, "TipoEquipamento1", QStringLiteral("Tipo Equipamento"));
    cadastros->addSeparator();
    // Added directly rather than through addItem, so it is enabled from the start, stays out of
    // items_, and applyOpeners never disables it.
    Sair1 = cadastros->addAction(QStringLiteral("Sair"));
    Sair1->setObjectName("Sair1");
    desktop::onSignal(Sair1, &QAction::triggered, this, QString(), [this] { close(); });

    QMenu* movimento = MainMenu1->addMenu(QStringLiteral("Movimento"));
    Contatos1 = addItem(movimento, "Contatos1", QStringLiteral("Contatos"));
    // Not made with addItem: applyOpeners never touches it, and binding "OrdemServico1" with
    // setOpener connects nothing to it.
    OrdemServico1 = movimento->addAction(QStringLiteral("Ordem de Serviço"));
    OrdemServico1->setObjectName("OrdemServico1");

    QMenu* relatorios = MainMenu1->addMenu(QStringLiteral("Relatórios"));
    FichaCliente1 = addItem(relatorios, "FichaCliente1", QStringLiteral("Ficha de Cliente"));
    PorVendedor1 = addItem(relatorios, "PorVendedor1", QStringLiteral("Por Vendedor"));
    ClientesPorEquipamento1 =
        addItem(relatorios, "ClientesPorEquipamento1", QStringLiteral("Clientes por Equipamento"));

    // Enables the items bound before this window was made; setOpener calls made later refresh it
    // themselves.
    applyOpeners();
    restorePlacement();
}

TfoMenuVocalis::~TfoMenuVocalis() = default;

QAction* TfoMenuVocalis::addItem(QMenu* menu, const char* objectName, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setEnabled(false);
    // The name is copied into the handler as a QString, so every trigger looks up the table as it
    // stands at that moment.
    const QString name = QString::fromLatin1(objectName);
    desktop::onSignal(a, &QAction::triggered, this, QString(), [name] {
        const auto it = openers().constFind(name);
        // A missing name or an empty function does nothing instead of throwing.
        if (it != openers().constEnd() && *it)
            (*it)();
    });
    items_.append(a);
    return a;
}

void TfoMenuVocalis::applyOpeners()
{
    for (QAction* a : items_)
        a->setEnabled(openers().contains(a->objectName()));
}

void TfoMenuVocalis::setOpener(const QString& itemName, std::function<void()> open)
{
    openers().insert(itemName, std::move(open));
    // Only the live window is refreshed here; any window built later enables its items in its own
    // constructor.
    if (foMenuVocalis)
        foMenuVocalis->applyOpeners();
}

void TfoMenuVocalis::clearOpeners()
{
    openers().clear();
    if (foMenuVocalis)
        foMenuVocalis->applyOpeners();
}

void TfoMenuVocalis::AbreCadastroClifor()
{
    // Goes through the same triggered signal as a click, so it opens whatever is bound under
    // "ClientesFornecedores1".
    ClientesFornecedores1->trigger();
}

QString TfoMenuVocalis::placementFile()
{
    return QDir(desktop::Paths::iniDir()).filePath("FoMenuFatura.ini");
}

void TfoMenuVocalis::restorePlacement()
{
    // Creates the INI folder first so QSettings has a place to read and later write the file.
    QDir().mkpath(desktop::Paths::iniDir());
    QSettings ini(placementFile(), QSettings::IniFormat);
    ini.beginGroup(kSection);
    // Restores only when a size was saved; a missing Left or Top reads as an invalid value and
    // becomes 0.
    if (ini.contains("Width") && ini.contains("Height"))
        setGeometry(ini.value("Left").toInt(), ini.value("Top").toInt(), ini.value("Width").toInt(),
                    ini.value("Height").toInt());
}

void TfoMenuVocalis::savePlacement()
{
    QDir().mkpath(desktop::Paths::iniDir());
    QSettings ini(placementFile(), QSettings::IniFormat);
    ini.beginGroup(kSection);
    ini.setValue("Left", x());
    ini.setValue("Top", y());
    ini.setValue("Width", width());
    // QSettings writes these values to the file when ini is destroyed at the end of this scope.
    ini.setValue("Height", height());
}

void TfoMenuVocalis::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window;
    // only shows that the program asks for reset the geometry.
    if (event->spontaneous())
        return;
    // The bar always sits at the top-left corner, whatever placement was stored.
    setGeometry(0, 0, 800, 55);
    move(0, 0);
}

void TfoMenuVocalis::closeEvent(QCloseEvent* event)
{
    // Saves the placement before deleteLater, while x(), y(), width() and height() still describe
    // the window.
    savePlacement();
    event->accept();
    if (MenuFilial)
        MenuFilial->show();
    // Deletion waits until control returns to the event loop, so the rest of this close event
    // still runs on a live object.
    deleteLater();
}

}  // namespace shell
