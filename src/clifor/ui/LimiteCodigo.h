#pragma once
#include <QDialog>
#include <array>

#include "clifor/CodeIntervals.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace clifor {

// "Intervalo de Codigos": the branch's six code intervals with the highest code
// used in each, and the next code of the kind the operator picks. Created once
// and reused; every showing starts with no kind picked and the proposal empty.
class TLimiteCodigo : public QDialog {
    Q_OBJECT
public:
    explicit TLimiteCodigo(QWidget* parent = nullptr);
    ~TLimiteCodigo() override;

    // The caller fills the labels (first, last, highest used of each kind) before showing it.
    void fillLabels(const CodeIntervals& intervals);
    // The text of the "PRÓXIMO" box.
    QString proximo() const;

    QGroupBox* RadioGroup1 = nullptr;  // "DESCRIÇÃO"
    std::array<QRadioButton*, kKindCount> Kinds{};
    std::array<QLabel*, kKindCount> LbDe{};
    std::array<QLabel*, kKindCount> LbA{};
    std::array<QLabel*, kKindCount> LbUltimo{};
    QLineEdit* EdProximo = nullptr;
    QPushButton* BtnOk = nullptr;

    void RadioGroup1Click(CodeKind kind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions(int fatModNf);
    void selectNoKind();

    QButtonGroup* group_ = nullptr;
    CodeIntervals intervals_;
};

// The dialog the program keeps; set while one exists.
extern TLimiteCodigo* LimiteCodigo;

// A number as the dialog's labels show it: right-aligned in six positions.
QString codeLabel(const QVariant& value);

// The code choice as the register asks it: the input box "Incluir Novo", the
// dialog "Intervalo de Codigos" (the program's one, or a dialog of its own when
// the program has none) and the access-code confirmation.
class CodeChoiceWindows : public CodeChoicePrompts {
public:
    std::optional<QString> askCode() override;
    QString proposeFromIntervals(const CodeIntervals& intervals) override;
    bool confirmAccess(int accessCode) override;
};

}  // namespace clifor
