// What a field keeps: text cut to width, ranges of the integer types, empty values
// as null, and every type read back as written.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "StoreFixture.h"
#include "store/Query.h"

using namespace store;
using storetest::StoreTest;

namespace {

// Each test gets a fresh table and one row in insert state. Filial and Codigo are set to 1 before
// any case posts, and the refusal test later checks that Filial still reads 1.
class ValuesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
        t = std::make_unique<Table>(db, "Pessoas");
        t->open();
        t->insert();
        t->setValue("Filial", 1);
        t->setValue("Codigo", 1);
    }

    // Stores `in` into `field`, posts, and returns what the cursor reads back from
    // the database after the post.
    QVariant roundTrip(const QString& field, const QVariant& in)
    {
        t->setValue(field, in);
        t->post();
        const QVariant out = t->value(field);
        // Puts the posted row back into edit, so the next setValue and post in the same loop
        // change this same row.
        t->edit();
        return out;
    }

    std::unique_ptr<Table> t;
};

TEST_F(ValuesTest, ValuesComeBackAsTheirTypes)
{
    struct Case {
        const char* field;
        QVariant in;
        QVariant out;
    };
    // The length is given so the embedded zero byte is kept. Built from the literal alone,
    // QByteArray would stop at the first \x00.
    const QByteArray bytes("\x00\x01\xff zip", 7);
    // The widths follow from these expectations. Nome keeps 30 of 40 characters, and Cidade keeps
    // 20 characters ("São José dos Campos " with its trailing space), counted as characters, not
    // UTF-8 bytes. Text input is also parsed: dd/MM/yyyy and ISO dates, "S"/"N" for booleans, a
    // decimal comma, and spaces around an integer.
    const Case cases[] = {
        {"Nome", "Maria da Conceição", "Maria da Conceição"},
        {"Nome", QString(40, 'x'), QString(30, 'x')},  // cut to the width
        {"Cidade", "São José dos Campos do Norte", "São José dos Campos "},
        {"Nascimento", QDate(1987, 2, 28), QDate(1987, 2, 28)},
        {"Nascimento", "31/12/2023", QDate(2023, 12, 31)},
        {"Nascimento", "2023-12-30", QDate(2023, 12, 30)},
        {"Hora", QTime(13, 45, 7), QTime(13, 45, 7)},
        {"Hora", QTime(8, 0, 0, 250), QTime(8, 0, 0, 250)},
        {"Registro", QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58)), QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58))},
        {"Ativo", true, true},
        {"Ativo", false, false},
        {"Ativo", "S", true},
        {"Ativo", "N", false},
        {"Foto", bytes, bytes},
        {"Saldo", 1234.5678, 1234.5678},
        {"Saldo", "10,5", 10.5},
        {"Obs", QString(5000, 'o'), QString(5000, 'o')},  // a memo is not cut
        {"Vendedor", 2147483647, 2147483647},
        {"Vendedor", "  42 ", 42},
        {"Filial", -32768, -32768},
        {"Filial", 32767, 32767},
    };
    for (const Case& c : cases) {
        const QVariant out = roundTrip(c.field, c.in);
        EXPECT_EQ(out, c.out) << c.field << " <- " << c.in.toString().toStdString();
        // The type is checked apart from the value because QVariant equality compares numbers
        // across types, so an integer read back as a double would otherwise pass.
        EXPECT_EQ(out.typeId(), c.out.typeId()) << c.field;
    }
}

// Each of the three empty forms must store null in every field kind: an invalid QVariant, a null
// QString and an empty non-null QString. An invalid QDate is checked after the loop.
TEST_F(ValuesTest, EmptyValuesAreNull)
{
    const char* fields[] = {"Nome", "Nascimento", "Hora", "Registro", "Saldo", "Vendedor", "Ativo", "Obs"};
    for (const char* f : fields) {
        for (const QVariant& empty : {QVariant(), QVariant(QString()), QVariant(QString(""))}) {
            const QVariant out = roundTrip(f, empty);
            EXPECT_TRUE(out.isNull()) << f;
        }
    }
    EXPECT_TRUE(roundTrip("Nascimento", QDate()).isNull());
}

TEST_F(ValuesTest, OutOfRangeAndUnreadableValuesAreRefused)
{
    struct Case {
        const char* field;
        QVariant in;
        Error::Kind kind;
        const char* text;
    };
    // Filial's bounds here are those of a 16-bit integer, so -32768 and 32767 pass above while
    // -32769 and 40000 are refused. Text that parses but overflows ("99999") is OutOfRange, while
    // text that does not parse ("doze", 31 February) is General. 3000000000 exceeds the 32-bit
    // maximum of 2147483647.
    const Case cases[] = {
        {"Filial", 40000, Error::Kind::OutOfRange, "Value out of range for field 'Filial': 40000"},
        {"Filial", -32769, Error::Kind::OutOfRange, "Value out of range for field 'Filial': -32769"},
        {"Filial", "99999", Error::Kind::OutOfRange, "Value out of range for field 'Filial': 99999"},
        {"Codigo", 3000000000LL, Error::Kind::OutOfRange, "Value out of range for field 'Codigo': 3000000000"},
        {"Codigo", "doze", Error::Kind::General, "Invalid value for field 'Codigo': doze"},
        {"Nascimento", "31/02/2024", Error::Kind::General, "Invalid value for field 'Nascimento': 31/02/2024"},
        {"Ativo", "talvez", Error::Kind::General, "Invalid value for field 'Ativo': talvez"},
    };
    for (const Case& c : cases) {
        try {
            t->setValue(c.field, c.in);
            // Reached only when setValue took the value without throwing.
            ADD_FAILURE() << c.field << " took " << c.in.toString().toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.text;
            EXPECT_EQ(e.text(), c.text);
        }
    }
    // The buffer keeps its earlier value.
    EXPECT_EQ(t->value("Filial").toInt(), 1);
}

TEST_F(ValuesTest, QueriesReadDeclaredTypesAndBindDates)
{
    t->setValue("Nascimento", QDate(2000, 1, 15));
    t->setValue("Ativo", true);
    t->setValue("Hora", QTime(9, 30));
    t->post();
    Query q(db, "SELECT Nascimento, Ativo, Hora, Filial FROM Pessoas WHERE Nascimento >= :d");
    q.bind("d", QDate(2000, 1, 1));
    q.exec();
    ASSERT_EQ(q.size(), 1);
    // Columns are looked up without regard to case, and by index: value(3) is Filial.
    EXPECT_EQ(q.value("nascimento"), QVariant(QDate(2000, 1, 15)));
    EXPECT_EQ(q.value("ATIVO"), QVariant(true));
    EXPECT_EQ(q.value("Hora"), QVariant(QTime(9, 30)));
    EXPECT_EQ(q.value(3), QVariant(1));
    // Re-binding and re-executing the same Query finds nothing, because the only row (15 January
    // 2000) falls before 16 January.
    q.bind("d", QDate(2000, 1, 16));
    q.exec();
    EXPECT_TRUE(q.eof());
}

}  // namespace
