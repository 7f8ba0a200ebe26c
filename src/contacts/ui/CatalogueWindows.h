#pragma once
#include "contacts/Choices.h"
#include "contacts/ui/RegisterWindow.h"
#include "desktop/ui/SingleWindow.h"

class QComboBox;

namespace contacts {

// A drop-down of (code, description) rows; the item data is the code.
// The selection is kept when its code is offered again.
void fillChoices(QComboBox* box, const QList<Choice>& choices);
// Selects the item of `code`; none when the code is not offered.
void selectChoice(QComboBox* box, const QVariant& code);
// The code of the selected item; null when none is selected.
QVariant chosenCode(const QComboBox* box);

// The database of the open company (through the alias) with the equipment tables in it;
// `db` when given.
std::shared_ptr<store::Database> equipmentDatabase(std::shared_ptr<store::Database> db = {});

// Types, brands and models: "Código" and "Descrição", listed by description at first;
// the whole company shares them.
class CodeDescriptionRegister : public RegisterWindow {
    Q_OBJECT
public:
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdDescricao = nullptr;

protected:
    CodeDescriptionRegister(const QString& objectName, const QString& caption, const QString& table,
                            std::shared_ptr<store::Database> db, QWidget* parent);

    QVariantList selectedKey() const override;
    void startNew(store::Table& table) override;
    void showRecord(const store::Table& table, bool isNew) override;
    void keepRecord(store::Table& table) override;
    QWidget* firstField() const override;

private:
    QString table_;
};

class TFoCadTipoEquipamento : public CodeDescriptionRegister {
    Q_OBJECT
public:
    explicit TFoCadTipoEquipamento(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);

private:
    desktop::GlobalRef<TFoCadTipoEquipamento> ref_;
};

class TFoCadMarcaEquipamento : public CodeDescriptionRegister {
    Q_OBJECT
public:
    explicit TFoCadMarcaEquipamento(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);

private:
    desktop::GlobalRef<TFoCadMarcaEquipamento> ref_;
};

// Models add the brand they belong to: every brand, in code order.
class TFoCadModeloEquipamento : public CodeDescriptionRegister {
    Q_OBJECT
public:
    explicit TFoCadModeloEquipamento(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);

    QComboBox* CbMarca = nullptr;

protected:
    void showRecord(const store::Table& table, bool isNew) override;
    void keepRecord(store::Table& table) override;
    void refreshChoices() override;

private:
    desktop::GlobalRef<TFoCadModeloEquipamento> ref_;
};

// The catalogue entries of branch 1, with type, brand and a model of that brand.
class TFoCadEquipamento : public RegisterWindow {
    Q_OBJECT
public:
    explicit TFoCadEquipamento(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);

    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdDescricao = nullptr;
    QComboBox* CbTipo = nullptr;
    QComboBox* CbMarca = nullptr;
    QComboBox* CbModelo = nullptr;
    QLineEdit* EdVazao = nullptr;
    QLineEdit* EdPressao = nullptr;

    // Re-reads the models of the brand now chosen. The model stays chosen while it is one
    // of them; a model of another brand is dropped, so an entry never names a model its
    // brand does not make.
    void CbMarcaExit();

protected:
    QVariantList selectedKey() const override;
    void startNew(store::Table& table) override;
    void showRecord(const store::Table& table, bool isNew) override;
    void keepRecord(store::Table& table) override;
    QWidget* firstField() const override;
    void refreshChoices() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadModels(const QVariant& brand);

    desktop::GlobalRef<TFoCadEquipamento> ref_;
};

extern TFoCadEquipamento* foCadEquipamento;
extern TFoCadTipoEquipamento* foCadTipoEquipamento;
extern TFoCadMarcaEquipamento* foCadMarcaEquipamento;
extern TFoCadModeloEquipamento* foCadModeloEquipamento;

}  // namespace contacts
