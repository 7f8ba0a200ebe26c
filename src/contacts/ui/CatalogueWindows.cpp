/*
 * Builds the equipment catalogue windows: one code-and-description register reused for types,
 * brands and models, and an equipment register that links each entry to a type, a brand and a
 * model of that brand. Each window overrides the RegisterWindow hooks to give the selected row's
 * key, seed a new row's code, copy table values into the fields and back, and refill its
 * drop-downs. The combo helpers keep each code as item data, so a selection survives a refill when
 * its code is offered again. Every constructor gets its database through equipmentDatabase, which
 * ensures the equipment tables exist. The equipment model list follows the chosen brand and is
 * re-read when the brand box is activated or loses focus.
 */
#include "contacts/ui/CatalogueWindows.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include "clifor/Location.h"
#include "contacts/EquipmentLists.h"
#include "contacts/EquipmentTables.h"
#include "common/ui/ListPanel.h"
#include "store/Database.h"
#include "common/StoreError.h"
#include "desktop/ui/Guard.h"

namespace contacts {

TFoCadEquipamento* foCadEquipamento = nullptr;
TFoCadTipoEquipamento* foCadTipoEquipamento = nullptr;
TFoCadMarcaEquipamento* foCadMarcaEquipamento = nullptr;
TFoCadModeloEquipamento* foCadModeloEquipamento = nullptr;

void fillChoices(QComboBox* box, const QList<Choice>& choices)
{
    // Read before clearing so the same code can be selected again after the refill; if the new
    // list lacks it, selectChoice leaves nothing selected.
    const QVariant kept = chosenCode(box);
    // Blocks signals for the whole refill, so clearing and re-adding items does not report
    // selection changes to listeners.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const Choice& c : choices)
        box->addItem(c.description, c.code);
    selectChoice(box, kept);
}

void selectChoice(QComboBox* box, const QVariant& code)
{
    const QSignalBlocker quiet(box);
    // A null code gives index -1 (no selection), and findData also returns -1 for a code not
    // offered. The code is compared as an int.
    box->setCurrentIndex(code.isNull() ? -1 : box->findData(code.toInt()));
}

QVariant chosenCode(const QComboBox* box)
{
    // An empty selection yields a null QVariant, so keepRecord writes null rather than a stale
    // code.
    return box->currentIndex() < 0 ? QVariant() : box->currentData();
}

std::shared_ptr<store::Database> equipmentDatabase(std::shared_ptr<store::Database> db)
{
    // An empty pointer falls back to the open company's database through its alias.
    if (!db)
        db = store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
    // Runs on every call, and each window constructor calls it, so the tables exist before any
    // list or register reads them.
    createEquipmentTables(*db);
    return db;
}

namespace {

QLineEdit* textField(QFormLayout* form, const char* name, const QString& caption, int width)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    // Caps typed characters at the column width given by the caller, e.g. 30 for a type's
    // description.
    edit->setMaxLength(width);
    form->addRow(caption, edit);
    return edit;
}

QComboBox* choiceField(QFormLayout* form, const char* name, const QString& caption)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(260);
    form->addRow(caption, box);
    return box;
}

}  // namespace

// ---- types, brands, models ----

CodeDescriptionRegister::CodeDescriptionRegister(const QString& objectName, const QString& caption,
                                                 const QString& table, std::shared_ptr<store::Database> db,
                                                 QWidget* parent)
    : RegisterWindow({objectName, caption, table, 1, QStringLiteral("Confirma exclusao do registro"), true}, db,
                     codeDescriptionList(db, table), parent),
      table_(table)
{
    EdCodigo = addCodeField();
    EdDescricao = textField(form(), "EdDescricao", QStringLiteral("Descrição"), 30);
    resize(520, 400);
}

QVariantList CodeDescriptionRegister::selectedKey() const
{
    // panel() is non-const, hence the cast. No current row gives an empty key list rather than a
    // list holding null.
    const QVariant code = const_cast<CodeDescriptionRegister*>(this)->panel().current(QStringLiteral("Codigo"));
    return code.isNull() ? QVariantList() : QVariantList{code};
}

void CodeDescriptionRegister::startNew(store::Table& table)
{
    // Only the code is seeded; the next value comes from nextCatalogueCode over this register's
    // own table.
    table.setValue(QStringLiteral("Codigo"), nextCatalogueCode(*database(), table_));
}

void CodeDescriptionRegister::showRecord(const store::Table& table, bool)
{
    EdCodigo->setText(table.value(QStringLiteral("Codigo")).toString());
    EdDescricao->setText(table.value(QStringLiteral("Descricao")).toString());
}

void CodeDescriptionRegister::keepRecord(store::Table& table)
{
    table.setValue(QStringLiteral("Descricao"), EdDescricao->text());
}

QWidget* CodeDescriptionRegister::firstField() const
{
    return EdDescricao;
}

TFoCadTipoEquipamento::TFoCadTipoEquipamento(std::shared_ptr<store::Database> db, QWidget* parent)
    : CodeDescriptionRegister(QStringLiteral("foCadTipoEquipamento"), QStringLiteral("Cadastro de Tipos de Equipamento"),
                              QStringLiteral("EquiTipo.db"), equipmentDatabase(std::move(db)), parent),
      ref_(foCadTipoEquipamento, this)
{
}

TFoCadMarcaEquipamento::TFoCadMarcaEquipamento(std::shared_ptr<store::Database> db, QWidget* parent)
    : CodeDescriptionRegister(QStringLiteral("foCadMarcaEquipamento"),
                              QStringLiteral("Cadastro de Marcas de Equipamento"), QStringLiteral("EquiMarc.db"),
                              equipmentDatabase(std::move(db)), parent),
      ref_(foCadMarcaEquipamento, this)
{
}

TFoCadModeloEquipamento::TFoCadModeloEquipamento(std::shared_ptr<store::Database> db, QWidget* parent)
    : CodeDescriptionRegister(QStringLiteral("foCadModeloEquipamento"),
                              QStringLiteral("Cadastro de Modelos de Equipamento"), QStringLiteral("EquiMode.db"),
                              equipmentDatabase(std::move(db)), parent),
      ref_(foCadModeloEquipamento, this)
{
    CbMarca = choiceField(form(), "CbMarca", QStringLiteral("Marca"));
}

void TFoCadModeloEquipamento::refreshChoices()
{
    // Brands here are offered in code order, while the equipment window lists them by description.
    fillChoices(CbMarca, equipmentBrandChoices(database(), BrandOrder::Code));
}

void TFoCadModeloEquipamento::showRecord(const store::Table& table, bool isNew)
{
    CodeDescriptionRegister::showRecord(table, isNew);
    // A stored brand code that is no longer offered leaves the box with no selection.
    selectChoice(CbMarca, table.value(QStringLiteral("Cod_Marca")));
}

void TFoCadModeloEquipamento::keepRecord(store::Table& table)
{
    CodeDescriptionRegister::keepRecord(table);
    // Writes null when no brand is chosen.
    table.setValue(QStringLiteral("Cod_Marca"), chosenCode(CbMarca));
}

// ---- equipment ----

TFoCadEquipamento::TFoCadEquipamento(std::shared_ptr<store::Database> db, QWidget* parent)
    : RegisterWindow({QStringLiteral("foCadEquipamento"), QStringLiteral("Cadastro de Equipamentos"),
                      QStringLiteral("Equipto2.db"), 0, QStringLiteral("Confirma exclusão do registro"), false},
                     equipmentDatabase(db), catalogueList(equipmentDatabase(db)), parent),
      ref_(foCadEquipamento, this)
{
    EdCodigo = addCodeField();
    EdDescricao = textField(form(), "EdDescricao", QStringLiteral("Descrição"), 40);
    CbTipo = choiceField(form(), "CbTipo", QStringLiteral("Tipo"));
    CbMarca = choiceField(form(), "CbMarca", QStringLiteral("Marca"));
    CbModelo = choiceField(form(), "CbModelo", QStringLiteral("Modelo"));
    EdVazao = textField(form(), "EdVazao", QStringLiteral("Vazão"), 10);
    EdPressao = textField(form(), "EdPressao", QStringLiteral("Pressão"), 10);
    for (QLineEdit* e : {EdVazao, EdPressao})
        e->setMaximumWidth(120);
    DBGrid1->setColumnWidth(1, 220);
    DBGrid1->setColumnWidth(2, 170);
    // The filter catches FocusOut, so leaving the brand box by keyboard or mouse re-reads the
    // models. The activated connection covers an explicit pick.
    CbMarca->installEventFilter(this);
    desktop::onSignal(CbMarca, &QComboBox::activated, this, QString(), [this] { CbMarcaExit(); });
    resize(860, 440);
}

void TFoCadEquipamento::showEvent(QShowEvent* event)
{
    // Each showing starts with no model offered until a brand is chosen.
    if (!event->spontaneous())
        CbModelo->clear();
    RegisterWindow::showEvent(event);
}

bool TFoCadEquipamento::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CbMarca && event->type() == QEvent::FocusOut)
        CbMarcaExit();
    return RegisterWindow::eventFilter(watched, event);
}

void TFoCadEquipamento::refreshChoices()
{
    fillChoices(CbTipo, equipmentTypeChoices(database()));
    fillChoices(CbMarca, equipmentBrandChoices(database(), BrandOrder::Description));
}

void TFoCadEquipamento::loadModels(const QVariant& brand)
{
    try {
        // If the read throws, the error is shown and the model box keeps the items it had.
        fillChoices(CbModelo, equipmentModelChoices(database(), brand));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler os modelos : "), e);
    }
}

void TFoCadEquipamento::CbMarcaExit()
{
    // Only while the register tab is visible; leaving the brand box with the list tab in front
    // does nothing.
    if (TabCadastro->isVisible())
        loadModels(chosenCode(CbMarca));
}

QVariantList TFoCadEquipamento::selectedKey() const
{
    const QVariant code = const_cast<TFoCadEquipamento*>(this)->panel().current(QStringLiteral("Cod_Equip"));
    // The key is branch then code, the same pair startNew writes into Filial and Cod_Equip.
    return code.isNull() ? QVariantList() : QVariantList{kEquipmentBranch, code};
}

void TFoCadEquipamento::startNew(store::Table& table)
{
    table.setValue(QStringLiteral("Filial"), kEquipmentBranch);
    table.setValue(QStringLiteral("Cod_Equip"), nextEquipmentCode(*database()));
}

void TFoCadEquipamento::showRecord(const store::Table& table, bool isNew)
{
    EdCodigo->setText(table.value(QStringLiteral("Cod_Equip")).toString());
    EdDescricao->setText(table.value(QStringLiteral("Descricao")).toString());
    EdVazao->setText(table.value(QStringLiteral("Vazao")).toString());
    EdPressao->setText(table.value(QStringLiteral("Pressao")).toString());
    selectChoice(CbTipo, table.value(QStringLiteral("Cod_Tipo")));
    selectChoice(CbMarca, table.value(QStringLiteral("Cod_Marca")));
    // An entry put into edit offers the models of its brand; a new one those read last.
    if (!isNew)
        loadModels(table.value(QStringLiteral("Cod_Marca")));
    // Runs after loadModels so the model is matched against its own brand's list; if that model is
    // missing there, nothing is selected.
    selectChoice(CbModelo, table.value(QStringLiteral("Cod_Modelo")));
}

void TFoCadEquipamento::keepRecord(store::Table& table)
{
    // Code and branch are not written here; startNew set them when the row was created. Flow and
    // pressure are stored as the text typed.
    table.setValue(QStringLiteral("Descricao"), EdDescricao->text());
    table.setValue(QStringLiteral("Vazao"), EdVazao->text());
    table.setValue(QStringLiteral("Pressao"), EdPressao->text());
    table.setValue(QStringLiteral("Cod_Tipo"), chosenCode(CbTipo));
    table.setValue(QStringLiteral("Cod_Marca"), chosenCode(CbMarca));
    table.setValue(QStringLiteral("Cod_Modelo"), chosenCode(CbModelo));
}

QWidget* TFoCadEquipamento::firstField() const
{
    return EdDescricao;
}

}  // namespace contacts
