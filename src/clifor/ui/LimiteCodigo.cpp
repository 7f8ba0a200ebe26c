/*
 * Implements the code-interval dialog and the calls used to choose a new client code.
 * TLimiteCodigo lays out one row per CodeKind with a radio button and three figures (first, last
 * and highest used code), plus a read-only field showing the next code of the kind whose button is
 * turned on. fillLabels has to run before the dialog is shown, because it stores the intervals
 * that RadioGroup1Click reads. The global LimiteCodigo points to the first instance built and is
 * cleared when that instance is destroyed; proposeFromIntervals reuses it or builds a temporary
 * one, and gives the proposal only when OK is pressed.
 */
#include "clifor/ui/LimiteCodigo.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"

namespace clifor {

// Set by the first TLimiteCodigo constructed while it is null, and cleared by that instance's
// destructor.
TLimiteCodigo* LimiteCodigo = nullptr;

namespace {

// The dialog's grid: one row per kind, the kind's radio button on the left.
constexpr int kRowTop = 32;
constexpr int kRowHeight = 26;
constexpr int kColumnWidth = 70;
constexpr int kFirstColumn = 190;

// Row 0 lies at y 32, and row 2 at 32 + 2*26 = 84.
int rowY(int row)
{
    return kRowTop + row * kRowHeight;
}

// Column 0 lies at x 190, and column 3, "PRÓXIMO", at 190 + 3*70 = 400.
int columnX(int column)
{
    return kFirstColumn + column * kColumnWidth;
}

QLabel* heading(const QString& text, int column, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(columnX(column), 8, kColumnWidth - 6, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* codeCell(int row, int column, QWidget* parent)
{
    // Placeholder text until fillLabels runs; the fixed-pitch font lines digits up across rows.
    auto* label = new QLabel(QStringLiteral("000000"), parent);
    label->setGeometry(columnX(column), rowY(row), kColumnWidth - 6, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

QString codeLabel(const QVariant& value)
{
    // Null becomes 0, and the number is padded on the left to six characters, e.g. 42 gives "
    // 42"; rightJustified is called without truncation, so longer numbers are kept whole.
    const qint64 n = value.isNull() ? 0 : value.toLongLong();
    return QString::number(n).rightJustified(6, QLatin1Char(' '));
}

TLimiteCodigo::TLimiteCodigo(QWidget* parent) : QDialog(parent)
{
    if (!LimiteCodigo)
        LimiteCodigo = this;
    setObjectName(QStringLiteral("LimiteCodigo"));
    setWindowTitle(QStringLiteral("Intervalo de Codigos"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 8, 504, 200);

    RadioGroup1 = new QGroupBox(QStringLiteral("DESCRIÇÃO"), panel);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // rowY(kKindCount) - 4 makes the box tall enough for every kind's row.
    RadioGroup1->setGeometry(8, 4, 170, rowY(kKindCount) - 4);
    group_ = new QButtonGroup(this);
    for (CodeKind kind : kAllKinds) {
        // Kind values start at 1, so kind 1 lands on row 0 and array index 0; the button id is the
        // kind value itself, so the toggle handler can cast it back.
        const int row = static_cast<int>(kind) - 1;
        QRadioButton* button = new QRadioButton(kindCaption(kind), RadioGroup1);
        button->setObjectName(QStringLiteral("Kind%1").arg(row + 1));
        button->setGeometry(10, rowY(row) - 4, 156, 22);
        group_->addButton(button, static_cast<int>(kind));
        Kinds[row] = button;
        LbDe[row] = codeCell(row, 0, panel);
        LbA[row] = codeCell(row, 1, panel);
        LbUltimo[row] = codeCell(row, 2, panel);
    }
    heading(QStringLiteral("DE"), 0, panel);
    heading(QStringLiteral("A"), 1, panel);
    heading(QStringLiteral("ÚLTIMO"), 2, panel);
    heading(QStringLiteral("PRÓXIMO"), 3, panel);

    // Read-only, because the next code comes from the chosen kind and is not typed.
    EdProximo = new QLineEdit(panel);
    EdProximo->setObjectName(QStringLiteral("EdProximo"));
    EdProximo->setReadOnly(true);
    EdProximo->setAlignment(Qt::AlignRight);
    EdProximo->setGeometry(columnX(3), rowY(0), kColumnWidth - 6, 24);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(420, 218, 92, 30);
    BtnOk->setDefault(true);

    // idToggled fires both for the button turning off and for the one turning on; only the one
    // turning on updates the next code.
    desktop::onSignal(group_, &QButtonGroup::idToggled, this, QString(), [this](int id, bool checked) {
        if (checked)
            RadioGroup1Click(static_cast<CodeKind>(id));
    });
    // proposeFromIntervals hands the proposal on only on Accepted, which only OK gives.
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(520, 256);
}

TLimiteCodigo::~TLimiteCodigo()
{
    if (LimiteCodigo == this)
        LimiteCodigo = nullptr;
}

void TLimiteCodigo::fillLabels(const CodeIntervals& intervals)
{
    // This stored copy is what RadioGroup1Click reads later.
    intervals_ = intervals;
    for (CodeKind kind : kAllKinds) {
        const int row = static_cast<int>(kind) - 1;
        const KindInterval& k = intervals.of(kind);
        LbDe[row]->setText(codeLabel(k.first));
        LbA[row]->setText(codeLabel(k.last));
        LbUltimo[row]->setText(codeLabel(k.highestUsed));
    }
}

QString TLimiteCodigo::proximo() const
{
    return EdProximo->text();
}

void TLimiteCodigo::RadioGroup1Click(CodeKind kind)
{
    EdProximo->setText(QString::number(intervals_.of(kind).nextCode()));
}

void TLimiteCodigo::applyCaptions(int fatModNf)
{
    for (CodeKind kind : kAllKinds)
        Kinds[static_cast<int>(kind) - 1]->setText(kindCaption(kind, fatModNf));
}

void TLimiteCodigo::selectNoKind()
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is turned
    // off to clear every button and then turned back on.
    group_->setExclusive(false);
    for (QRadioButton* button : Kinds)
        button->setChecked(false);
    group_->setExclusive(true);
}

void TLimiteCodigo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only the application's own show() resets the captions, the choice and the field, so each
    // opening starts with no kind chosen.
    if (event->spontaneous())
        return;
    // The captions depend on the installation of the current login, read again at each opening.
    applyCaptions(shell::loginContext().FatModNf);
    selectNoKind();
    EdProximo->clear();
    BtnOk->setFocus();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::optional<QString> CodeChoiceWindows::askCode()
{
    return desktop::dialogs().inputQuery(QStringLiteral("Incluir Novo"), QStringLiteral("Codigo"), QString());
}

QString CodeChoiceWindows::proposeFromIntervals(const CodeIntervals& intervals)
{
    // When no global dialog exists, a temporary one is built; its constructor makes LimiteCodigo
    // point to it for the call, and its destructor clears it when `own` goes out of scope.
    std::unique_ptr<TLimiteCodigo> own;
    TLimiteCodigo* dialog = LimiteCodigo;
    if (!dialog) {
        own = std::make_unique<TLimiteCodigo>();
        dialog = own.get();
    }
    dialog->fillLabels(intervals);
    // Only "OK" hands the proposal on; closing the window is no choice.
    if (desktop::execModal(*dialog) != QDialog::Accepted)
        return QString();
    // Empty when OK is pressed without choosing a kind, because showEvent cleared the field.
    return dialog->proximo();
}

bool CodeChoiceWindows::confirmAccess(int accessCode)
{
    return shell::ConfirmaSenha(accessCode);
}

}  // namespace clifor
