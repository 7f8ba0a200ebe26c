/*
 * Opens each equipment window from the main menu through one helper that hands the window's global
 * pointer to desktop::showSingle. Any exception raised while opening is turned into a store-error
 * message, and the opener then returns nullptr instead of a window.
 */
#include "contacts/ui/EquipmentMenu.h"

#include "contacts/ui/CatalogueWindows.h"
#include "contacts/ui/EquipamentoCliente.h"
#include "common/StoreError.h"
#include "common/ui/ListPanel.h"
#include "desktop/ui/SingleWindow.h"

namespace contacts {

namespace {

// The pointer is passed by reference, so showSingle can both read and set the one global that
// records the window.
template <class W>
QWidget* open(W*& ref)
{
    try {
        return desktop::showSingle<W>(ref);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return nullptr;
    }
}

}  // namespace

QWidget* openEquipamento()
{
    return open(foCadEquipamento);
}

QWidget* openEquipamentoCliente()
{
    return open(foCadEquipamentoCliente);
}

QWidget* openMarcaEquipamento()
{
    return open(foCadMarcaEquipamento);
}

QWidget* openModeloEquipamento()
{
    return open(foCadModeloEquipamento);
}

QWidget* openTipoEquipamento()
{
    return open(foCadTipoEquipamento);
}

}  // namespace contacts
