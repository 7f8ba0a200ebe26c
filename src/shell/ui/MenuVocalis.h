#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>

#include "desktop/ui/SingleWindow.h"

class QAction;
class QMenu;

namespace shell {

// The main menu: a thin bar at the top of the screen whose items open one window per task.
// An item opens its window only once a window for it is bound with setOpener (by the
// object name of the item); until then the item is shown disabled.
class TfoMenuVocalis : public QMainWindow {
    Q_OBJECT
public:
    explicit TfoMenuVocalis(QWidget* parent = nullptr);
    ~TfoMenuVocalis() override;

    // "Cadastros"
    QAction* ClientesFornecedores1 = nullptr;  // the client/supplier register
    QAction* Equipamento1 = nullptr;
    QAction* EquipamentoCliente1 = nullptr;
    QAction* MarcaEquipamento1 = nullptr;
    QAction* ModeloEquipamento1 = nullptr;
    QAction* RamoAtividade1 = nullptr;
    QAction* TipoEquipamento1 = nullptr;
    QAction* Sair1 = nullptr;
    // "Movimento"
    QAction* Contatos1 = nullptr;
    QAction* OrdemServico1 = nullptr;  // no action
    // "Relatórios"
    QAction* FichaCliente1 = nullptr;
    QAction* PorVendedor1 = nullptr;
    QAction* ClientesPorEquipamento1 = nullptr;

    // Binds the window an item opens; `open` follows the create-on-first-use pattern
    // (see showSingle). Applies to menus created afterwards and to the current one.
    static void setOpener(const QString& itemName, std::function<void()> open);
    static void clearOpeners();

    // The client/supplier register, opened the same way as the other windows.
    void AbreCadastroClifor();

    static QString placementFile();  // <program>/ini/FoMenuFatura.ini

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const char* objectName, const QString& caption);
    void applyOpeners();
    void restorePlacement();
    void savePlacement();

    desktop::GlobalRef<TfoMenuVocalis> ref_;
    QList<QAction*> items_;
};

extern TfoMenuVocalis* foMenuVocalis;

}  // namespace shell
