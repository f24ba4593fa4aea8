#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/RomanianCollation.h"
#include "db/RowChanges.h"
#include "db/Savepoint.h"
#include "db/Sql.h"
#include "db/Store.h"
#include "db/TableIndexes.h"
#include "db/TableDefinitions.h"
#include "db/TableRows.h"
#include "db/Transaction.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

enum class StoreKind { Sqlite, Server };

// The working year's database on the store of the test's parameter: the
// same checks run on the SQLite file and on the PostgreSQL server.
class OnEitherStore : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override
    {
        if (GetParam() == StoreKind::Sqlite) {
            folder.emplace();
            folder->openWorkingYear();
            return;
        }
        SKIP_WITHOUT_TEST_SERVER();
        server.emplace();
        server->openWorkingYear();
    }

    void TearDown() override
    {
        RowChanges::install(nullptr);
        server.reset();
        folder.reset();
    }

    static QSqlDatabase db() { return Connection::database(); }

    static QStringList column(const QString& statement)
    {
        QStringList values;
        QSqlQuery q = Sql::exec(db(), statement);
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    std::optional<TestFolder> folder;
    std::optional<TestServerDatabase> server;
};

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info)
{
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Server";
}

// Remembers every call of the row hook.
class HookCalls : public RowChangeRecorder
{
public:
    bool watches(const QString&) const override { return true; }
    void before(const QSqlDatabase& db, const QString& table, RowAction action, qint64 rowid) override
    {
        calls << QStringLiteral("before %1 %2 %3").arg(table).arg(int(action)).arg(rowid);
        inTransaction = inTransaction && Store::of(db).inTransaction(db);
    }
    void after(const QSqlDatabase& db, const QString& table, RowAction action, qint64 rowid) override
    {
        calls << QStringLiteral("after %1 %2 %3").arg(table).arg(int(action)).arg(rowid);
        inTransaction = inTransaction && Store::of(db).inTransaction(db);
    }
    void opened(const QSqlDatabase&) override {}

    QStringList calls;
    bool inTransaction = true;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Stores, OnEitherStore, ::testing::Values(StoreKind::Sqlite, StoreKind::Server), storeName);

TEST_P(OnEitherStore, EveryTableHasItsFieldsTypesAndDeliveredContents)
{
    const Store& store = Store::of(db());
    EXPECT_EQ(store.isServer(), GetParam() == StoreKind::Server);
    for (const TableDef& table : TableDefinitions::all()) {
        SCOPED_TRACE(table.name.toStdString());
        ASSERT_EQ(store.tableExists(db(), table.name), table.createdWithDatabase);
        if (!table.createdWithDatabase)
            continue;
        const QList<StoredColumn> stored = store.columns(db(), table.name);
        ASSERT_EQ(stored.size(), table.fields.size());
        for (int i = 0; i < stored.size(); ++i) {
            const FieldDef& defined = table.fields[i];
            EXPECT_EQ(stored[i].name.toLower(), defined.name.toLower());
            const FieldDef read = TableDefinitions::fieldFromDeclaredType(
                stored[i].name, stored[i].declaredType, stored[i].primaryKey, stored[i].autoIncrement);
            EXPECT_EQ(int(read.type), int(defined.type)) << defined.name.toStdString();
            EXPECT_EQ(read.size, defined.size) << defined.name.toStdString();
        }
    }
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Tip_venituri")), QStringList{"18"});
    EXPECT_EQ(column(QStringLiteral("SELECT An_lucru FROM Parohia")),
              QStringList{QString::number(QDate::currentDate().year())});
}

TEST_P(OnEitherStore, AUniqueKeyTakesAnEmptyAndAMissingCodeForTheSame)
{
    Sql::exec(db(), QStringLiteral("INSERT INTO Enoriasi (Cod_enorias, Nume_prenume, Tip_contributie) VALUES ('', 'Pop Ion', 'Intreaga')"));
    EXPECT_THROW(
        Sql::exec(db(), QStringLiteral("INSERT INTO Enoriasi (Cod_enorias, Nume_prenume, Tip_contributie) "
                                       "VALUES (NULL, 'Pop Ana', 'Intreaga')")),
        DbError);
    EXPECT_EQ(column(QStringLiteral("SELECT Nume_prenume FROM Enoriasi")), QStringList{"Pop Ion"});
}

TEST_P(OnEitherStore, AnIndexAddedLaterIsFoundBackWithItsFieldsAndCase)
{
    TableIndexes::add(db(), QStringLiteral("Enoriasi"),
                      IndexDef{QStringLiteral("Den"), {QStringLiteral("Nume_prenume")}, false, true});
    TableIndexes::add(db(), QStringLiteral("Enoriasi"),
                      IndexDef{QStringLiteral("Strazi"), {QStringLiteral("Strada"), QStringLiteral("Nr")}, false,
                               false});
    const struct {
        const char* name;
        QStringList fields;
        bool caseInsensitive;
    } cases[] = {
        {"Den", {"Nume_prenume"}, true},
        {"strazi", {"Strada", "Nr"}, false},
    };
    for (const auto& c : cases) {
        const std::optional<IndexDef> found =
            TableIndexes::find(db(), QStringLiteral("Enoriasi"), QString::fromLatin1(c.name));
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(QStringList(found->fields).join(QLatin1Char(',')).toLower(), c.fields.join(QLatin1Char(',')).toLower());
        EXPECT_EQ(found->caseInsensitive, c.caseInsensitive) << c.name;
    }
    TableIndexes::drop(db(), QStringLiteral("Enoriasi"), QStringLiteral("Den"));
    EXPECT_FALSE(TableIndexes::find(db(), QStringLiteral("Enoriasi"), QStringLiteral("Den")).has_value());
}

// The names ordered by the store's statement, ties in row order: the same
// order on both stores, and the program's own comparison's.
TEST_P(OnEitherStore, NamesSortInTheRomanianAlphabetWithCedillaFormsAsCommaForms)
{
    const QStringList names = {
        "Țuțu Ion", "tudor Ana",  "Ştefan Maria", "Ștefan Alin",  "Sima Dan",    "ştefan Maria", "Avram Ion",
        "Ăvram Ion", "ÂRDELEAN", "ardelean",     "Ilie",         "Îlie",        "Pop Ion",      "Pop-Ion",
        "Popa",      "Pop 2",    "Ţurcanu",      "Țurcanu",      "ŢURCANU",     "Zamfir",       "Ana",
        "ana",       "Iacob",    "Băluță",       "Bălută",       "Baluta",      "Ştirbu",       "Stan",
    };
    for (const QString& name : names)
        Sql::exec(db(), QStringLiteral("INSERT INTO Furnizori (Denumire) VALUES (:d)"), {{QStringLiteral(":d"), name}});

    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return compareRomanian(a, b) < 0; });
    EXPECT_EQ(column(QStringLiteral("SELECT Denumire FROM Furnizori ORDER BY Denumire COLLATE RO, rowid")),
              expected);
    // Without the Romanian order texts compare by their characters' codes.
    QStringList byCodes = names;
    std::stable_sort(byCodes.begin(), byCodes.end());
    EXPECT_EQ(column(QStringLiteral("SELECT Denumire FROM Furnizori ORDER BY Denumire, rowid")), byCodes);
    // Equal in the Romanian order, whatever the case and the form of ș and ț.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Furnizori "
                                    "WHERE Denumire = 'ŞTEFAN MARIA' COLLATE RO")),
              QStringList{"2"});
}

// The refusals a user can cause read the same on both stores (the server's
// own words, English or Romanian, only as a detail).
TEST_P(OnEitherStore, RefusalsAreToldInTheSameRomanianWords)
{
    const QString enoriasi = QStringLiteral("Enoriasi");
    const QString newFamily = QStringLiteral("INSERT INTO Enoriasi (Cod_enorias, Nume_prenume, Tip_contributie) "
                                             "VALUES (?, 'Pop Ion', ?)");
    Sql::execPositional(db(), newFamily, {QStringLiteral("P1"), QStringLiteral("Intreaga")}, enoriasi);
    const struct {
        const char* what;
        QString statement;
        QVariantList values;
        QString table;
        const char* says;
    } cases[] = {
        {"duplicate key", newFamily, {QStringLiteral("P1"), QStringLiteral("Intreaga")}, enoriasi,
         "Cheie duplicata in tabela Enoriasi: exista deja o inregistrare cu aceeasi cheie"},
        {"missing required value", newFamily, {QStringLiteral("P2"), QVariant()}, enoriasi,
         "Campul Tip_contributie trebuie completat in tabela Enoriasi"},
        {"text too long", QStringLiteral("INSERT INTO Venituri (Explicatie) VALUES (?)"),
         {QString(101, QLatin1Char('x'))}, QStringLiteral("Venituri"),
         "Un text este mai lung decat permite campul lui in tabela Venituri: nimic nu a fost scris. "
         "Scurtati textul si repetati operatia"},
    };
    for (const auto& c : cases) {
        try {
            Sql::execPositional(db(), c.statement, c.values, c.table);
            ADD_FAILURE() << "stored: " << c.what;
        } catch (const DbError& e) {
            EXPECT_EQ(e.text().section(QStringLiteral("\nDetalii: "), 0, 0), QString::fromLatin1(c.says)) << c.what;
        }
    }
}

TEST_P(OnEitherStore, ReceiptsWrittenThroughARecordSourceAreReadBackWithTheHookAroundEachWrite)
{
    auto hook = std::make_shared<HookCalls>();
    RowChanges::install(hook);
    {
        Dataset receipts(QStringLiteral("Venituri.DB"));
        receipts.open();
        const struct {
            double number;
            QDate date;
            const char* name;
            double amount;
            const char* account;
        } rows[] = {
            {1, QDate(2024, 3, 1), "Pop Ion", 150.5, "Casa"},
            {2, QDate(2024, 3, 2), "Ștefănescu Ana", 20, "Banca"},
            {3, QDate(2024, 12, 31), "Țurcanu Vasile", 0.1, "Casa"},
        };
        for (const auto& row : rows) {
            receipts.append();
            receipts.setValue(QStringLiteral("Nr_act"), row.number);
            receipts.setValue(QStringLiteral("Data"), row.date);
            receipts.setValue(QStringLiteral("Den_enorias"), QString::fromUtf8(row.name));
            receipts.setValue(QStringLiteral("Valoarea"), row.amount);
            receipts.setValue(QStringLiteral("Cont"), QString::fromLatin1(row.account));
            receipts.setValue(QStringLiteral("Cod_venit"), 7);
            ASSERT_TRUE(receipts.post());
        }
        ASSERT_TRUE(receipts.locate(QStringLiteral("Nr_act"), {2}));
        ASSERT_TRUE(receipts.edit());
        receipts.setValue(QStringLiteral("Valoarea"), 25.25);
        ASSERT_TRUE(receipts.post());
        ASSERT_TRUE(receipts.locate(QStringLiteral("Nr_act"), {3}));
        receipts.remove();
    }
    EXPECT_EQ(hook->calls.size(), 10);
    EXPECT_TRUE(hook->calls.first().startsWith(QStringLiteral("before Venituri 0 0")));
    EXPECT_TRUE(hook->inTransaction);

    Dataset stored(QStringLiteral("Venituri"));
    stored.open();
    ASSERT_EQ(stored.recordCount(), 2);
    stored.first();
    EXPECT_EQ(stored.asDate(QStringLiteral("Data")), QDate(2024, 3, 1));
    EXPECT_EQ(stored.asString(QStringLiteral("Den_enorias")), QStringLiteral("Pop Ion"));
    EXPECT_DOUBLE_EQ(stored.asFloat(QStringLiteral("Valoarea")), 150.5);
    EXPECT_EQ(stored.asInteger(QStringLiteral("Cod_venit")), 7);
    stored.next();
    EXPECT_EQ(stored.asString(QStringLiteral("Den_enorias")), QString::fromUtf8("Ștefănescu Ana"));
    EXPECT_DOUBLE_EQ(stored.asFloat(QStringLiteral("Valoarea")), 25.25);
    EXPECT_TRUE(stored.isNull(QStringLiteral("Explicatie")));
    EXPECT_EQ(column(QStringLiteral("SELECT sum(Valoarea) FROM Venituri WHERE Data >= '2024-03-01'")),
              QStringList{"175.75"});
}

// Another computer (a second connection, on the same file or server) changes
// a receipt shown here: storing this window's change over it is refused and
// the receipt shown as it is stored now; changed again from there, it is
// stored. This connection's own changes, one after another through every
// kind of field, are never taken for another's.
TEST_P(OnEitherStore, AReceiptChangedElsewhereSinceItWasReadIsNotOverwritten)
{
    Sql::exec(db(),
              QStringLiteral("INSERT INTO Venituri (Nr_act, Data, Den_enorias, Valoarea, Cont, Cod_venit) "
                             "VALUES (1, '2024-03-01', 'Pop Ion', 150.5, 'Casa', 7)"));
    Dataset receipts(QStringLiteral("Venituri"));
    receipts.open();
    const struct {
        const char* field;
        QVariant value;
    } ownChanges[] = {
        {"Valoarea", 0.1 + 0.2},
        {"Den_enorias", QString::fromUtf8("Ștefănescu Ană")},
        {"Data", QDate(2024, 12, 31)},
        {"Cod_venit", 2},
        {"Explicatie", QVariant()},
        {"Explicatie", QStringLiteral("Contributie ")},
        {"Valoarea", 1e-7},
    };
    for (const auto& change : ownChanges) {
        SCOPED_TRACE(change.field);
        ASSERT_TRUE(receipts.edit());
        receipts.setValue(QString::fromLatin1(change.field), change.value);
        ASSERT_TRUE(receipts.post());
    }

    const QString otherComputer = QStringLiteral("AltCalculator");
    {
        QSqlDatabase other = folder ? Connection::openNamed(otherComputer, folder->databaseFile())
                                    : Connection::openServerNamed(otherComputer, server->address());
        Sql::exec(other, QStringLiteral("UPDATE Venituri SET Valoarea = 99 WHERE Nr_act = 1"));
        other.close();
    }
    Connection::removeNamed(otherComputer);
    ASSERT_TRUE(receipts.edit());
    receipts.setValue(QStringLiteral("Explicatie"), QStringLiteral("Taxa"));
    try {
        receipts.post();
        ADD_FAILURE() << "stored over the other computer's change";
    } catch (const ChangedMeanwhile& refusal) {
        EXPECT_EQ(refusal.text(), QStringLiteral("Documentul a fost modificat intre timp de alt utilizator"));
    }
    EXPECT_EQ(receipts.state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(receipts.asFloat(QStringLiteral("Valoarea")), 99);
    EXPECT_EQ(receipts.asString(QStringLiteral("Explicatie")), QStringLiteral("Contributie "));
    EXPECT_EQ(Sql::scalar(db(), QStringLiteral("SELECT Valoarea FROM Venituri")).toDouble(), 99);
    EXPECT_EQ(column(QStringLiteral("SELECT Explicatie FROM Venituri")), QStringList{"Contributie "});

    ASSERT_TRUE(receipts.edit());
    receipts.setValue(QStringLiteral("Explicatie"), QStringLiteral("Taxa"));
    ASSERT_TRUE(receipts.post());
    EXPECT_EQ(Sql::scalar(db(), QStringLiteral("SELECT Valoarea FROM Venituri")).toDouble(), 99);
    EXPECT_EQ(column(QStringLiteral("SELECT Explicatie FROM Venituri")), QStringList{"Taxa"});
}

TEST_P(OnEitherStore, AnAutoincrementKeyIsTheRowIdentity)
{
    Dataset orders(QStringLiteral("CheltSal"));
    orders.open();
    for (const char* account : {"Casa", "Banca"}) {
        orders.append();
        orders.setValue(QStringLiteral("Cont"), QString::fromLatin1(account));
        ASSERT_TRUE(orders.post());
    }
    EXPECT_EQ(orders.asInteger(QStringLiteral("Id")), 2);
    EXPECT_EQ(column(QStringLiteral("SELECT rowid FROM CheltSal WHERE Cont = 'Banca'")), QStringList{"2"});
}

TEST_P(OnEitherStore, ASavepointUndoesOnlyItsOwnStatementsInsideOrOutsideATransaction)
{
    const QString insert = QStringLiteral("INSERT INTO Furnizori (Denumire) VALUES ('%1')");
    {
        Savepoint alone(db(), QStringLiteral("Alone"));
        Sql::exec(db(), insert.arg(QStringLiteral("kept alone")));
        alone.release();
    }
    EXPECT_FALSE(Store::of(db()).inTransaction(db()));
    {
        Transaction transaction(db());
        Sql::exec(db(), insert.arg(QStringLiteral("kept")));
        {
            Savepoint undone(db(), QStringLiteral("Undone"));
            Sql::exec(db(), insert.arg(QStringLiteral("undone")));
        }
        transaction.commit();
    }
    {
        Savepoint undone(db(), QStringLiteral("Undone"));
        Sql::exec(db(), insert.arg(QStringLiteral("undone alone")));
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Denumire FROM Furnizori ORDER BY rowid")),
              QStringList({"kept alone", "kept"}));
}

TEST(ServerAddress, AMalformedAddressOrOneWithAPasswordIsRefusedInWords)
{
    for (const char* address : {"", "localhost:5432/parohie", "postgresql://ion@/parohie",
                                "postgresql://ion@localhost:5432/", "mysql://ion@localhost/parohie",
                                "postgresql://ion:secret@localhost/parohie"}) {
        try {
            Connection::openServerNamed(QStringLiteral("AddressTest"), QString::fromLatin1(address));
            ADD_FAILURE() << "accepted: " << address;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("postgresql://utilizator@server:5432/baza"))) << address;
            EXPECT_FALSE(e.text().contains(QStringLiteral("secret"))) << address;
        }
    }
    Connection::removeNamed(QStringLiteral("AddressTest"));
}
