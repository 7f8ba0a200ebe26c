// Lists read their rows while the views scroll (fetchMore, fetchBefore), where an
// exception would end the program: a failed read is shown once and the window goes on.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "common/OrderedList.h"
#include "common/StoreErrors.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

store::TableDef clientsDef()
{
    store::TableDef def;
    def.fileName = QStringLiteral("Clientes.db");
    def.fields = {{"Filial", store::FieldType::Int16, 0, true},
                  {"Codigo", store::FieldType::Int32, 0, true},
                  {"Nome", store::FieldType::Text, 30, false}};
    def.primaryKey = {"Filial", "Codigo"};
    return def;
}

class ListReadError : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = store::Database::open(dir.path());
        db->createTable(clientsDef());
        store::Table t(db, "Clientes.db");
        t.open();
        // 450 rows for branch 1, enough that a list still has more to read after its first block,
        // which the test asserts.
        for (int code = 1; code <= 450; ++code) {
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Codigo", code);
            t.setValue("Nome", QString("Cliente %1").arg(code));
            t.post();
        }
        // The store's errors now go to the dialogs; TearDown removes this.
        common::installStoreErrorReporter();
    }
    void TearDown() override
    {
        // The reporter is emptied because dialogs is destroyed with the fixture; failures must be
        // empty, meaning no unscripted or unmet dialog.
        store::setErrorReporter({});
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Database> db;
    desktop::ScriptedDialogs dialogs;
};

TEST_F(ListReadError, AFailedReadWhileScrollingIsShownOnceAndTheListKeepsItsRows)
{
    struct Case {
        const char* what;
        // Makes the list, loaded some way into the table; gives back its model and the
        // scroll a view would ask for next, and whether more can be asked for.
        std::function<void(std::unique_ptr<common::OrderedList>&, std::function<void()>&, std::function<bool()>&)>
            make;
    };
    const Case cases[] = {
        {"table list scrolled up",
         [&](auto& list, auto& scroll, auto& more) {
             list = std::make_unique<common::TableList>(db, "Clientes.db",
                                                        QList<QPair<QString, QString>>{{"Codigo", "Codigo"}},
                                                        QList<common::TableOrder>{{0, QString(), "Codigo", true}},
                                                        QVariantList{1});
             list->setOrder(0);
             // Opening at code 300 leaves rows before it unread, so fetchBefore has something to
             // fetch.
             ASSERT_EQ(list->find("300").outcome, common::OrderedList::Found::Row);
             common::OrderedList* l = list.get();
             scroll = [l] { l->fetchBefore(); };
             more = [l] { return l->canFetchBefore(); };
         }},
        {"joined list scrolled down",
         [&](auto& list, auto& scroll, auto& more) {
             auto* joined = new common::JoinedList(db, "C.Codigo, C.Nome", "FROM Clientes C WHERE C.Filial = :f",
                                                   "C.Codigo", {{"Codigo", "Codigo"}, {"Nome", "Nome"}},
                                                   {{0, "C.Codigo", true}});
             joined->setParams({{"f", 1}});
             list.reset(joined);
             list->reload();
             // An empty index asks for more top-level rows, as a view does.
             scroll = [joined] { joined->fetchMore({}); };
             more = [joined] { return joined->canFetchMore({}); };
         }},
        {"table list scrolled down",
         [&](auto& list, auto& scroll, auto& more) {
             list = std::make_unique<common::TableList>(db, "Clientes.db",
                                                        QList<QPair<QString, QString>>{{"Codigo", "Codigo"}},
                                                        QList<common::TableOrder>{{0, QString(), "Codigo", true}},
                                                        QVariantList{1});
             list->setOrder(0);
             QAbstractItemModel* m = &list->model();
             scroll = [m] { m->fetchMore({}); };
             more = [m] { return m->canFetchMore({}); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<common::OrderedList> list;
        std::function<void()> scroll;
        std::function<bool()> more;
        c.make(list, scroll, more);
        // more() must be true, or the scroll below would read nothing and fail nothing.
        ASSERT_TRUE(list && more());
        const int rows = list->model().rowCount();
        ASSERT_GT(rows, 0);

        // The table goes away under the list (as a server does): the next block fails.
        db->execute("ALTER TABLE clientes RENAME TO clientes_fora", {});
        // One error dialog is scripted; its text is checked by prefix below.
        dialogs.expectDlg("", desktop::MsgKind::Error, desktop::Answer::Ok);
        EXPECT_NO_THROW(scroll());
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts().first().startsWith(common::kListReadErrorPrefix)) << dialogs.texts().first().toStdString();
        // Rows already read stay in the model.
        EXPECT_EQ(list->model().rowCount(), rows);
        // The view asks no more (it would be told again at every scroll).
        EXPECT_FALSE(more());
        EXPECT_NO_THROW(scroll());
        EXPECT_EQ(dialogs.texts().size(), 1);

        // Once the table is back, a reload reads on.
        db->execute("ALTER TABLE clientes_fora RENAME TO clientes", {});
        // Checked before clear, because clear drops the record of the first failure.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        dialogs.clear();
        list->reload();
        EXPECT_GT(list->model().rowCount(), 0);
    }
}

}  // namespace
