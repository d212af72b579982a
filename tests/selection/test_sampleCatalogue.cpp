// Consistency of the sample catalogue built into archivi/ArchVentilari.dat: every choice the forms can
// offer has its model, technical row and prices, and the technical data follow the physics that the
// rating relies on.

#include "support/TestFolders.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

namespace {

// Each code is used in two ways: as the value of the Lingua column in the price tables and as the
// name, or part of the name, of a text column in the lists. Zero is a language like the others,
// with its own rows and columns, not a marker for "none".
const int kLanguages[] = {0, 1000, 2000, 4000, 9000};

// The tests share one connection, registered under the name "sample" and opened once for the
// suite. The helpers look it up by that name on each call instead of keeping a QSqlDatabase
// member, because Qt wants no handle left alive when the connection is removed.
class SampleCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
        db.setDatabaseName(buildDir() + QStringLiteral("/archivi/ArchVentilari.dat"));
        // Read-only mode keeps the tests from altering the catalogue. It also makes a missing file
        // fail at open(), where SQLite's usual mode would create an empty database and the
        // failures would only show up later as missing tables.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    static void TearDownTestSuite() {
        // The temporary handle dies at the end of this statement, so none is left when
        // removeDatabase runs on the next line. Holding it in a local variable here would make Qt
        // warn that the connection is still in use.
        QSqlDatabase::database(QStringLiteral("sample")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    }

    // Every row of a query, each as a record.
    static std::vector<QSqlRecord> rows(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("sample")));
        // A query that cannot run is reported here with its SQL, and the loop below then yields no
        // rows. Several tests expect an empty result, so without this check a misspelt column
        // would look to them like success.
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << "\n" << sql.toStdString();
        std::vector<QSqlRecord> out;
        while (query.next())
            out.push_back(query.record());
        return out;
    }
    // A NULL or a field absent from the record converts to 0, so the checks for values above zero
    // also catch a missing number.
    static double num(const QSqlRecord& r, const char* field) {
        return r.value(QString::fromUtf8(field)).toDouble();
    }
    // The name is decoded as UTF-8 because one column read through this helper, "N° formula Dp",
    // is not plain ASCII.
    static int integer(const QSqlRecord& r, const char* field) {
        return r.value(QString::fromUtf8(field)).toInt();
    }
    static QString text(const QSqlRecord& r, const char* field) {
        return r.value(QString::fromUtf8(field)).toString();
    }
};

// The size and speed lists of the unit-heater form: for each series, motor class and size, the speed
// codes it offers. Every one of them must find a model (and, first series, for every coil row).
std::map<std::tuple<QString, int, int>, std::set<int>> offeredSpeeds() {
    // Keys are series, number of poles and size; values are sets, so a speed code counts once per
    // key. The poles are kept as a number here, while the database stores the class as text such
    // as "6P".
    std::map<std::tuple<QString, int, int>, std::set<int>> offered;
    for (int poles : {4, 6, 8}) {
        // Four-pole units stop at size 6 and the others at size 10. The second series has the same
        // number of sizes but starts from 0, hence the limits 5 and 9 in its loop.
        for (int size = 1; size <= (poles == 4 ? 6 : 10); ++size) {
            std::set<int> codes;
            if (poles == 4)
                codes = {1, 3};
            else if (poles == 6)
                codes = size <= 6 ? std::set<int>{1} : std::set<int>{1, 4};
            else
                codes = size <= 6 ? std::set<int>{3} : std::set<int>{1, 4};
            // For example, six poles and size 7 pass the size <= 6 test as false and store {1, 4},
            // while size 6 stores {1}.
            offered[{QStringLiteral("Tarvo"), poles, size}] = codes;
        }
        for (int size = 0; size <= (poles == 4 ? 5 : 9); ++size) {
            std::set<int> codes;
            if (poles == 4)
                codes = {1, 2};
            else if (poles == 6)
                codes = size <= 5 ? std::set<int>{1, 2, 4} : std::set<int>{1, 4};
            else
                codes = {4};
            // Eight poles store {4} for every size from 0 to 9. Six poles lose code 2 above size
            // 5, so size 5 has three codes and size 6 has two.
            offered[{QStringLiteral("Quilmen"), poles, size}] = codes;
        }
    }
    return offered;
}

// The test works in both directions: the loop proves that each offered combination has one model,
// and the row counts at the end prove that no models exist beyond those. A change to the offered
// speeds therefore needs the counts changed too.
TEST_F(SampleCatalogue, EveryChoiceOfTheFormsHasAModelAndATechnicalRow) {
    for (const auto& [key, codes] : offeredSpeeds()) {
        const auto& [series, poles, size] = key;
        const QString cls = QString::number(poles) + u'P';
        for (int code : codes) {
            if (series == QLatin1String("Tarvo")) {
                for (int rows = 1; rows <= 3; ++rows) {
                    // The call needs this-> because the loop variable rows hides the fixture's
                    // function of the same name.
                    const auto found =
                        this->rows(QStringLiteral("SELECT m.ID FROM modelliTarvo m JOIN TarvoTecnica t "
                                                  "ON t.classe = m.classe AND t.rango = m.rango AND "
                                                  "t.Grandezza = m.Grandezza WHERE m.classe = '%1' AND "
                                                  "m.rango = %2 AND m.velocita = %3 AND m.Grandezza = %4")
                                       .arg(cls)
                                       .arg(rows)
                                       .arg(code)
                                       .arg(size));
                    // Exactly one joined row is required. A missing model or technical row gives
                    // 0, and a duplicate in either table gives 2 or more, so this also guards the
                    // uniqueness of the technical rows. The speed code selects only the model,
                    // since the join does not use it.
                    EXPECT_EQ(found.size(), 1u)
                        << "Tarvo " << poles << "P rows " << rows << " speed " << code << " size " << size;
                }
            } else {
                const auto found =
                    this->rows(QStringLiteral("SELECT m.ID FROM modelliQuilmen m JOIN QuilmenTecnica t "
                                              "ON t.classe = m.classe AND t.Grandezza = m.Grandezza "
                                              "WHERE m.classe = '%1' AND m.velocita = %2 AND "
                                              "m.Grandezza = %3")
                                   .arg(cls)
                                   .arg(code)
                                   .arg(size));
                EXPECT_EQ(found.size(), 1u) << "Quilmen " << poles << "P speed " << code << " size " << size;
            }
        }
    }
    // Names are unique across both series, so a name alone finds its model in the bill of quantities.
    EXPECT_TRUE(
        rows(QStringLiteral("SELECT modello FROM (SELECT modello FROM modelliTarvo UNION ALL SELECT modello "
                            "FROM modelliQuilmen UNION ALL SELECT modello FROM USP_Modelli) "
                            "GROUP BY modello HAVING COUNT(*) > 1"))
            .empty());
    // And no model that the forms could never offer.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM modelliTarvo")).size(), 120u);
    // Both totals follow from offeredSpeeds. The second series has 6*2 = 12 combinations for four
    // poles, 6*3 + 4*2 = 26 for six and 10 for eight, which makes 48. The first has 12 + 14 + 14 =
    // 40, times three coil rows, which makes 120.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM modelliQuilmen")).size(), 48u);
}

// The three price tables differ in key column and price columns, so each table entry supplies
// those names and one query serves them all.
TEST_F(SampleCatalogue, EveryModelHasPricesInEveryLanguage) {
    const struct {
        const char* models;
        const char* prices;
        const char* key;
        const char* priceFields;
    } tables[] = {
        {"modelliTarvo", "PrezziTarvo", "ModelloTarvo", "PrezzoTubiAcciaio > 0 AND PrezzoTubiRame > 0"},
        {"modelliQuilmen", "PrezziQuilmen", "ModelloQuilmen", "Prezzo > 0"},
        {"USP_Modelli", "USP_Prezzi", "ID_Modello", "PrezzoTubiAll > 0 AND PrezzoTubiRame > 0"},
    };
    for (const auto& t : tables) {
        for (int language : kLanguages) {
            // The subquery counts price rows that match the model and language and have positive
            // prices. Asking for a count other than 1 lists models with no price, with a zero
            // price or with duplicate rows, so an empty result means all is well.
            const auto missing =
                rows(QStringLiteral("SELECT m.modello FROM %1 m WHERE (SELECT COUNT(*) FROM %2 p "
                                    "WHERE p.%3 = m.ID AND p.Lingua = %4 AND %5) <> 1")
                         .arg(QLatin1String(t.models), QLatin1String(t.prices), QLatin1String(t.key))
                         .arg(language)
                         .arg(QLatin1String(t.priceFields)));
            // Calling front() here is sound only because GoogleTest evaluates the streamed message
            // when the expectation fails, and in that case the list has at least one element.
            EXPECT_TRUE(missing.empty()) << t.prices << " language " << language << ": "
                                         << text(missing.front(), "modello").toStdString();
        }
    }
    for (int language : kLanguages) {
        // Only rows with all four prices above zero are counted, so a single zero price lowers the
        // count and an additional row raises it; both fail.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT * FROM PrezziDiffusoriQuilmen WHERE Lingua = %1 AND Prezzo0 > 0 AND "
                                "Prezzo1 > 0 AND Prezzo2 > 0 AND Prezzo3 > 0")
                     .arg(language))
                .size(),
            10u)
            << "diffuser prices, language " << language;
        const auto currency =
            rows(QStringLiteral("SELECT * FROM ValutePrezzi WHERE Lingua = %1").arg(language));
        // This must be an ASSERT, since the next line reads currency[0] and an empty result would
        // be indexed out of range.
        ASSERT_EQ(currency.size(), 1u) << language;
        EXPECT_FALSE(text(currency[0], "SimboloValuta").isEmpty());
    }
    // Prices follow the currency: a model costs the same in the three euro lists.
    EXPECT_TRUE(
        rows(QStringLiteral("SELECT a.ModelloTarvo FROM PrezziTarvo a JOIN PrezziTarvo b ON "
                            "a.ModelloTarvo = b.ModelloTarvo WHERE a.Lingua = 0 AND b.Lingua IN (2000, 4000) "
                            "AND a.PrezzoTubiAcciaio <> b.PrezzoTubiAcciaio"))
            .empty());
}

TEST_F(SampleCatalogue, FirstSeriesFollowsThePhysicsOfTheRating) {
    // Indexing by class, rows and size lets each record find its neighbours: next size, next row
    // count, next motor class. A repeated key would overwrite the earlier record, so the size
    // check below counts distinct keys: (6 + 10 + 10) sizes times 3 row counts is 78.
    std::map<std::tuple<QString, int, int>, QSqlRecord> byKey;
    for (const QSqlRecord& r : rows(QStringLiteral("SELECT * FROM TarvoTecnica")))
        byKey[{text(r, "classe"), integer(r, "rango"), integer(r, "Grandezza")}] = r;
    ASSERT_EQ(byKey.size(), 78u);

    for (const auto& [key, r] : byKey) {
        const auto& [cls, rows, size] = key;
        const std::string where =
            cls.toStdString() + " rows " + std::to_string(rows) + " size " + std::to_string(size);
        // This ties two columns together, so editing the output or the airflow alone can push the
        // ratio out of its band. An output of 20000 with an airflow of 2000 gives 20000 / 700,
        // about 28.6, which lies inside 15 to 45.5.
        const double rise = num(r, "ResaAcqua1") / (0.35 * num(r, "PortataAria"));
        EXPECT_GE(rise, 15.0) << where;
        EXPECT_LE(rise, 45.5) << where;
        EXPECT_GT(num(r, "LancioOrizzontale"), 0.0) << where;
        EXPECT_GT(num(r, "LancioVerticale"), 0.0) << where;
        EXPECT_LT(num(r, "LancioVerticale"), num(r, "LancioOrizzontale")) << where;
        EXPECT_GT(num(r, "Kae"), 0.0) << where;
        EXPECT_GT(num(r, "Esp"), 1.5) << where;
        EXPECT_LT(num(r, "Esp"), 2.0) << where;
        // Steam only on one-row coils, whose steam output exceeds the water output (95.8 K against 65 K).
        if (rows == 1) {
            EXPECT_GT(num(r, "ResaVapore"), num(r, "ResaAcqua1")) << where;
        } else {
            // Coils with two or three rows must hold exactly 0 here, which marks them as having no
            // steam output.
            EXPECT_EQ(num(r, "ResaVapore"), 0.0) << where;
        }

        // Comparing each record with the next size is enough, since strict steps between
        // neighbours order the whole range. The largest size of a class finds no neighbour and is
        // skipped.
        const auto bigger = byKey.find({cls, rows, size + 1});
        if (bigger != byKey.end()) {
            for (const char* field :
                 {"ResaAcqua1", "PortataAria", "LancioOrizzontale", "LivelloSonoro", "ContenutoAcqua"})
                EXPECT_GT(num(bigger->second, field), num(r, field)) << field << ", " << where;
            // Kae runs against the other columns: a larger coil resists the water less, so the
            // coefficient falls as the size grows.
            EXPECT_LT(num(bigger->second, "Kae"), num(r, "Kae")) << where;
        }
        const auto moreRows = byKey.find({cls, rows + 1, size});
        if (moreRows != byKey.end()) {
            const QSqlRecord& m = moreRows->second;
            EXPECT_GT(num(m, "ResaAcqua1"), num(r, "ResaAcqua1")) << where;
            // Additional coil rows hold back the air, so the airflow falls although the output
            // rises. Copying the airflow from the coil with fewer rows would fail here.
            EXPECT_LT(num(m, "PortataAria"), num(r, "PortataAria")) << where;
            EXPECT_GT(num(m, "Kae"), num(r, "Kae")) << where;
            EXPECT_GT(num(m, "ContenutoAcqua"), num(r, "ContenutoAcqua")) << where;
            // The coil pressure drop at each coil's own design flow (10 K drop) grows with the rows.
            const double g = 0.86 * num(r, "ResaAcqua1") / 10, gm = 0.86 * num(m, "ResaAcqua1") / 10;
            // The drop is Kae times the flow raised to Esp. An output of 20000 gives a flow of
            // 0.86 * 20000 / 10 = 1720. Kae and the flow both rise with the rows, but Esp may
            // differ between the coils, so the earlier checks do not already guarantee this
            // result.
            EXPECT_GT(num(m, "Kae") * std::pow(gm, num(m, "Esp")), num(r, "Kae") * std::pow(g, num(r, "Esp")))
                << where;
        }
        // More poles: slower fan, less air, less noise, less output; the coil (Kae, content) is the same.
        const QString slower = cls == QLatin1String("4P") ? QStringLiteral("6P") : QStringLiteral("8P");
        // For an 8P record the slower class is again 8P, so the lookup finds the record itself.
        // The class test in the condition below keeps it from being compared with itself, which
        // would fail the strict inequalities.
        const auto slow = byKey.find({slower, rows, size});
        if (cls != QLatin1String("8P") && slow != byKey.end()) {
            for (const char* field : {"ResaAcqua1", "PortataAria", "LivelloSonoro", "LancioOrizzontale"})
                EXPECT_LT(num(slow->second, field), num(r, field)) << field << ", " << where;
            EXPECT_DOUBLE_EQ(num(slow->second, "Kae"), num(r, "Kae")) << where;
            EXPECT_DOUBLE_EQ(num(slow->second, "ContenutoAcqua"), num(r, "ContenutoAcqua")) << where;
        }
    }
}

TEST_F(SampleCatalogue, SecondSeriesFollowsThePhysicsOfTheRating) {
    // There is no coil row count in this series, so class and size identify a record, and 6 + 10 +
    // 10 sizes give the 26 expected below.
    std::map<std::pair<QString, int>, QSqlRecord> byKey;
    for (const QSqlRecord& r : rows(QStringLiteral("SELECT * FROM QuilmenTecnica")))
        byKey[{text(r, "classe"), integer(r, "Grandezza")}] = r;
    ASSERT_EQ(byKey.size(), 26u);
    for (const auto& [key, r] : byKey) {
        const std::string where = key.first.toStdString() + " size " + std::to_string(key.second);
        const double rise = num(r, "ResaAcqua") / (0.35 * num(r, "PortataAria"));
        EXPECT_GE(rise, 15.0) << where;
        EXPECT_LE(rise, 45.0) << where;
        // Unlike the first series, every record here must have a steam output, and it must exceed
        // the water output.
        EXPECT_GT(num(r, "ResaVapore"), num(r, "ResaAcqua")) << where;
        for (int n = 0; n <= 4; ++n) {
            // The text behind qPrintable lives only until the end of the full expression. That is
            // long enough because num copies the name into a QString at once; storing the pointer
            // in a variable first would leave it dangling.
            EXPECT_GT(num(r, qPrintable(QStringLiteral("LancioVerticale%1").arg(n))), 0.0) << where;
            EXPECT_GT(num(r, qPrintable(QStringLiteral("AreaLancioVerticale%1").arg(n))), 0.0) << where;
        }
        // The anemostatic diffuser spreads the air: shorter throw, larger area than the radial one.
        EXPECT_LT(num(r, "LancioVerticale2"), num(r, "LancioVerticale0")) << where;
        EXPECT_GT(num(r, "AreaLancioVerticale2"), num(r, "AreaLancioVerticale0")) << where;
        const auto bigger = byKey.find({key.first, key.second + 1});
        if (bigger != byKey.end()) {
            for (const char* field : {"ResaAcqua", "ResaVapore", "PortataAria", "LancioVerticale0",
                                      "AreaLancioVerticale0", "LivelloSonoro"})
                EXPECT_GT(num(bigger->second, field), num(r, field)) << field << ", " << where;
        }
    }
}

// A ceiling group mounted at the usual heights of a hall finds models in every motor class, coil row count
// and diffuser: at least one size whose vertical throw window 0.4 LV < H < 1.2 LV holds the height.
TEST_F(SampleCatalogue, EveryCeilingChoiceHasModelsForUsualMountingHeights) {
    // Both limits are exclusive. A height of 3 m accepts throws above 2.5 and below 7.5, and a
    // height of 8 m accepts throws above about 6.7 and below 20, so no single throw covers the
    // whole range of heights tested.
    auto fits = [](double lv, double h) { return 0.4 * lv < h && h < 1.2 * lv; };
    for (double h : {3.0, 4.0, 5.0, 6.5, 8.0}) {
        for (const char* cls : {"4P", "6P", "8P"}) {
            for (int rows = 1; rows <= 3; ++rows) {
                // The flag starts false, so a combination with no technical rows at all fails just
                // like one whose throws all miss the window.
                bool found = false;
                for (const QSqlRecord& r :
                     this->rows(QStringLiteral("SELECT LancioVerticale FROM TarvoTecnica WHERE "
                                               "classe = '%1' AND rango = %2")
                                    .arg(QLatin1String(cls))
                                    .arg(rows)))
                    found = found || fits(num(r, "LancioVerticale"), h);
                EXPECT_TRUE(found) << "Tarvo " << cls << " rows " << rows << " at " << h << " m";
            }
            for (int n = 0; n <= 4; ++n) {
                const QString column = QStringLiteral("LancioVerticale%1").arg(n);
                bool found = false;
                // The alias lv gives the chosen diffuser column a fixed name, so the loop reads
                // the same field for all five diffusers.
                for (const QSqlRecord& r :
                     this->rows(QStringLiteral("SELECT %1 AS lv FROM QuilmenTecnica WHERE classe = '%2'")
                                    .arg(column, QLatin1String(cls))))
                    found = found || fits(num(r, "lv"), h);
                EXPECT_TRUE(found) << "Quilmen " << cls << " diffuser " << n << " at " << h << " m";
            }
        }
    }
}

TEST_F(SampleCatalogue, SteamTableIsAscendingRealSaturatedSteam) {
    // Ordering by rowid keeps the stored order. Sorting by temperature in the query would hide
    // rows stored out of sequence, which is what the loop below looks for.
    const auto table = rows(QStringLiteral("SELECT Temperatura, CalVaporizz FROM DatiVapore ORDER BY rowid"));
    // At least two rows are needed: front() and back() must exist, and the loop must make at least
    // one comparison.
    ASSERT_GE(table.size(), 2u);
    EXPECT_LE(num(table.front(), "Temperatura"), 60.0);
    EXPECT_GE(num(table.back(), "Temperatura"), 220.0);
    for (size_t i = 1; i < table.size(); ++i) {
        EXPECT_GT(num(table[i], "Temperatura"), num(table[i - 1], "Temperatura"));
        EXPECT_LT(num(table[i], "CalVaporizz"), num(table[i - 1], "CalVaporizz"));
    }
    // Spot values of the latent heat (IAPWS-IF97, kJ/kg over 4.1868 kJ/kcal).
    const std::map<double, double> reference = {
        {100, 2256.47 / 4.1868}, {150, 2113.67 / 4.1868}, {200, 1939.67 / 4.1868}};
    for (const QSqlRecord& r : table) {
        // The lookup compares doubles exactly, which works because 100, 150 and 200 have exact
        // representations. Rows at other temperatures are passed over. At 100 the stored value
        // must lie within 0.02 of 2256.47 / 4.1868, about 538.95.
        const auto ref = reference.find(num(r, "Temperatura"));
        if (ref != reference.end()) {
            EXPECT_NEAR(num(r, "CalVaporizz"), ref->second, 0.02) << ref->first;
        }
    }
}

TEST_F(SampleCatalogue, PipesAreOneSteelSeriesInDiameterOrder) {
    // As with the steam table, rowid order is the order under test: the first and last rows must
    // be DN 15 and DN 150, and the bore must grow at each step between them.
    const auto pipes = rows(QStringLiteral("SELECT * FROM Tubazioni ORDER BY rowid"));
    ASSERT_EQ(pipes.size(), 11u);
    EXPECT_EQ(text(pipes.front(), "DNom"), QStringLiteral("DN 15"));
    EXPECT_NEAR(num(pipes.front(), "DExt"), 21.3, 1e-9);
    EXPECT_EQ(text(pipes.back(), "DNom"), QStringLiteral("DN 150"));
    EXPECT_NEAR(num(pipes.back(), "DExt"), 165.1, 1e-9);
    for (size_t i = 0; i < pipes.size(); ++i) {
        EXPECT_EQ(integer(pipes[i], "N° formula Dp"), 1);
        EXPECT_LT(num(pipes[i], "DInt"), num(pipes[i], "DExt"));
        if (i > 0) {
            EXPECT_GT(num(pipes[i], "DInt"), num(pipes[i - 1], "DInt"));
        }
    }
}

TEST_F(SampleCatalogue, DescriptionsAreUniqueAndPresentInEveryLanguage) {
    const struct {
        const char* table;
        const char* prefix;
    } lists[] = {{"ComboPoli", ""},      {"ComboRicircoli", ""},
                 {"ComboStruttura", ""}, {"ComboCoeffEsposizione", ""},
                 {"ComboRicambi", ""},   {"Tubazioni", "D"}};
    for (const auto& list : lists) {
        for (int language : kLanguages) {
            // The quotes are essential, because the column name can be a bare number. Unquoted,
            // SELECT 1000 would return the number 1000 for each row instead of the text in column
            // "1000". With the prefix, the pipe table's columns become "D0", "D1000" and so on.
            const QString column = QStringLiteral("\"%1%2\"").arg(QLatin1String(list.prefix)).arg(language);
            const auto all =
                rows(QStringLiteral("SELECT %1 AS d FROM %2").arg(column, QLatin1String(list.table)));
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(all.empty()) << list.table;
            // The set starts afresh for each table and language, so the same text may appear in
            // two languages or two tables but not twice in one column.
            std::set<QString> seen;
            for (const QSqlRecord& r : all) {
                const QString d = text(r, "d");
                EXPECT_FALSE(d.trimmed().isEmpty()) << list.table << " " << language;
                // The conversion between languages finds a text without regard to case.
                EXPECT_TRUE(seen.insert(d.toCaseFolded()).second)
                    << list.table << " " << language << ": " << d.toStdString();
            }
        }
    }
}

TEST_F(SampleCatalogue, DoorUnitsCoverEveryWaterClass) {
    const auto units = rows(QStringLiteral("SELECT m.*, t.* FROM USP_Modelli m JOIN USP_DatiTecnici t "
                                           "ON t.ID_Modello = m.ID"));
    // The inner join drops a model without a technical row and repeats one that has several, so
    // comparing the row counts exposes either case.
    EXPECT_EQ(units.size(), rows(QStringLiteral("SELECT ID FROM USP_Modelli")).size());
    std::set<int> classes;
    for (const QSqlRecord& r : units) {
        classes.insert(integer(r, "TAcqua"));
        EXPECT_LT(num(r, "HMinPorta"), num(r, "HMaxPorta"));
        EXPECT_GT(num(r, "LMaxPorta"), 0.0);
        EXPECT_GT(num(r, "ResaAcqua1"), 0.0);
        EXPECT_GT(num(r, "Kae"), 0.0);
    }
    // Comparing whole sets requires each of the three classes to occur at least once and also
    // rejects any other value, including the 0 that a NULL would read as.
    EXPECT_EQ(classes, (std::set<int>{1, 2, 3}));
}

} // namespace
