#include <QAbstractItemView>
#include <QLabel>
#include <QPixmap>

#include "clifor/Location.h"
#include "contacts/ui/GarmentTickets.h"
#include "contacts/ui/MedidasConfec.h"
#include "desktop/Paths.h"
#include "desktop/ui/Tour.h"
#include "shell/LoginContext.h"
#include "store/Database.h"

// Kept apart from the window: the tour belongs to the whole program.
namespace contacts {

namespace {

// The sheets of the branch's first client that has some, shown without waiting (the tour
// cannot answer a modal window).
TFoCadastroCliFor_MedidasConfec* shownWindow()
{
    if (FoCadastroCliFor_MedidasConfec)
        return FoCadastroCliFor_MedidasConfec;
    const shell::LoginContext& ctx = shell::loginContext();
    const int filial = ctx.Filial > 0 ? ctx.Filial : 1;
    const auto db = store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
    const std::optional<TicketClient> client =
        firstClientWithSheets(db, clifor::databaseFor(QStringLiteral("CLIFOR.DB"), ctx), filial);
    if (!client)
        return nullptr;
    auto* w = new TFoCadastroCliFor_MedidasConfec(filial, client->code, client->name, db);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// The ticket's whole first page at 96 dots per inch, as the preview shows it.
QWidget* ticketPicture(TicketKind kind, const QString& title)
{
    TFoCadastroCliFor_MedidasConfec* w = shownWindow();
    if (!w)
        return nullptr;
    const std::optional<Ticket> t = w->ticket(kind);
    if (!t)
        return nullptr;
    w->hide();
    const reports::ComposedDocument doc = ticketDocument(*t, desktop::Paths::suiteDir());
    auto* view = new QLabel;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(title);
    const QPixmap page = QPixmap::fromImage(reports::renderComposedPage(doc.pages.first(), 96));
    view->setPixmap(page);
    view->setFixedSize(page.size());
    view->show();
    return view;
}

}  // namespace

void registerMeasurementTourSteps()
{
    tour::addStep(QStringLiteral("TFoCadastroCliFor_MedidasConfec"), []() -> QWidget* { return shownWindow(); });
    tour::addStep(QStringLiteral("TalaoJaqueta"),
                  [] { return ticketPicture(TicketKind::Jacket, QStringLiteral("Imprime Jaqueta")); });
    tour::addStep(QStringLiteral("TalaoCalca"),
                  [] { return ticketPicture(TicketKind::Trousers, QStringLiteral("Imprime Calça")); });
    tour::addStep(QStringLiteral("TalaoSkate"), [] {
        QWidget* page = ticketPicture(TicketKind::Suit, QStringLiteral("Imprime Skate"));
        if (FoCadastroCliFor_MedidasConfec)
            FoCadastroCliFor_MedidasConfec->close();  // its sheet stays as it was
        return page;
    });
}

}  // namespace contacts
