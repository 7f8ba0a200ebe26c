#include "SideRegistersFixture.h"

#include "common/Lookups.h"

namespace {

using namespace sidefixture;

// The demo's rows over a small register: addresses and e-mails of the branch's first
// clients only, an address an invoice delivers to, and a nature for every code given a term.
TEST_F(SideRegisters, DemoRowsStandOnTheFirstClientsAndNameAnAddressInUse)
{
    addClient(1, 2, "SEGUNDO", "CAXIAS");
    addClient(1, 1, "PRIMEIRO", "CAXIAS");
    addClient(1, 40001, "FORNECEDOR", "CAXIAS", "1");
    addClient(2, 1, "OUTRA FILIAL", "CAXIAS");
    addInvoiceTo(1, 901, 0);
    addInvoiceTo(1, 900, 0);
    contacts::fillDemoSideRegisters(company, QDate(2024, 3, 15));

    const auto clientsOf = [&](const QString& table, const QString& clientColumn) {
        QStringList out;
        store::Query q(company, QString("SELECT DISTINCT Filial, %1 FROM %2 ORDER BY 1, 2").arg(clientColumn, table));
        for (q.exec(); !q.eof(); q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString();
        return out;
    };
    EXPECT_EQ(clientsOf("Nfe_email_clientes", "Cliente"), QStringList({"1|1", "1|2"}));
    EXPECT_EQ(clientsOf("Endereco", "Cod_Clifor"), QStringList({"1|1", "1|2"}));
    EXPECT_EQ(valueOf("SELECT Num_Nota FROM Notas3 WHERE CodEnderecoDestNFe = 1").toInt(), 900);
    dialogs.expectMessage("");
    EXPECT_FALSE(common::EnderecoEmUso(company, 1, 1));
    EXPECT_TRUE(common::EnderecoEmUso(company, 1, 2));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM ConPagPorFornCFOP c WHERE NOT EXISTS (SELECT 1 FROM Natuoper n "
                      "WHERE n.Cod_NatOpe = c.CFOP AND n.COMPLNATOP = c.ComplCFOP)")
                  .toInt(),
              0);
    EXPECT_GT(valueOf("SELECT COUNT(*) FROM ConPagPorFornCFOP").toInt(), 0);
}

}  // namespace
