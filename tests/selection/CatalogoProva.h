/*
 * Builds a throwaway catalogue database for tests of the calculation modes. The constructor
 * creates the file and its empty model and technical tables, with the steam table already filled;
 * a test then adds models and their technical data through the helper methods. A model and its
 * data are separate rows that share class and size, and for the first series also the row count,
 * so a test has to give both with equal values. Figures not passed in are constants or are
 * computed from those that are.
 */
#pragma once

#include "core/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

// A small purpose-made catalogue with the tables the calculation modes read, in a temporary folder.
// Tests add the rows they need; stored order is the order rows are added.
struct CatalogoProva {
    // The order of these members matters: path is built from dir, so dir must come first. Members
    // are destroyed in reverse, so db lets go of the database before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ArchVentilari.dat"));
    std::shared_ptr<Database> db;

    CatalogoProva() {
        db = Database::create(path);
        db->execScript(QStringLiteral(R"(
            CREATE TABLE modelliTarvo (ID INTEGER, modello TEXT, classe TEXT, rango INTEGER, velocita INTEGER,
                                       Grandezza INTEGER);
            CREATE TABLE TarvoTecnica (rango INTEGER, classe TEXT, Grandezza INTEGER, ResaAcqua1 REAL,
                                       ResaVapore REAL, PortataAria REAL, Kae REAL, Esp REAL, LivelloSonoro REAL,
                                       LancioVerticale REAL, LancioOrizzontale REAL, ContenutoAcqua REAL);
            CREATE TABLE modelliQuilmen (ID INTEGER, modello TEXT, classe TEXT, velocita INTEGER, Grandezza INTEGER);
            CREATE TABLE QuilmenTecnica (classe TEXT, Grandezza INTEGER, ResaAcqua REAL, ResaVapore REAL,
                                         PortataAria REAL, Kae REAL, Esp REAL, LivelloSonoro REAL, ContenutoAcqua REAL,
                                         LancioVerticale0 REAL, LancioVerticale1 REAL, LancioVerticale2 REAL,
                                         LancioVerticale3 REAL, LancioVerticale4 REAL, AreaLancioVerticale0 REAL,
                                         AreaLancioVerticale1 REAL, AreaLancioVerticale2 REAL,
                                         AreaLancioVerticale3 REAL, AreaLancioVerticale4 REAL);
            CREATE TABLE DatiVapore (Temperatura REAL, CalVaporizz REAL);
            INSERT INTO DatiVapore VALUES (80, 551.0), (100, 539.0), (120, 525.7), (140, 511.1);
        )"));
    }

    // The ID is the number of stored models plus one, so models count 1, 2, 3 in the order they
    // are added.
    void modelloTarvo(const QString& nome, const QString& classe, int rango, int velocita, int grandezza) {
        db->exec(
            QStringLiteral(
                "INSERT INTO modelliTarvo VALUES ((SELECT COUNT(*) + 1 FROM modelliTarvo), ?, ?, ?, ?, ?)"),
            {nome, classe, rango, velocita, grandezza});
    }
    // Water output, air flow, vertical and horizontal throw; the rest follows from them.
    void tecnicaTarvo(const QString& classe, int rango, int grandezza, QVariant resaAcqua, double portataAria,
                      double lancioVerticale = 10, double lancioOrizzontale = 8, double resaVapore = -1) {
        // A Null water output is stored as Null, while the steam output computed from it becomes
        // 0.
        double acqua = resaAcqua.isNull() ? 0 : resaAcqua.toDouble();
        // The values go in by position, so they follow the table's columns, where rango comes
        // before classe, and not the parameters. A negative resaVapore means 1.4 times the water
        // output; 0 is taken as given. The odd fraction in the sound level, 43.12345 for size 3,
        // makes rounding visible.
        db->exec(QStringLiteral("INSERT INTO TarvoTecnica VALUES (?, ?, ?, ?, ?, ?, 0.01, 1.5, ?, ?, ?, ?)"),
                 {rango, classe, grandezza, resaAcqua, resaVapore < 0 ? acqua * 1.4 : resaVapore, portataAria,
                  40.0 + grandezza + 0.12345, lancioVerticale, lancioOrizzontale, 2.0 + grandezza});
    }
    // This series has no row count: its models are told apart by class, speed and size.
    void modelloQuilmen(const QString& nome, const QString& classe, int velocita, int grandezza) {
        db->exec(
            QStringLiteral(
                "INSERT INTO modelliQuilmen VALUES ((SELECT COUNT(*) + 1 FROM modelliQuilmen), ?, ?, ?, ?)"),
            {nome, classe, velocita, grandezza});
    }
    // Diffuser n's throw is base + n and its area (4 + n)^2, so a test sees which columns were read.
    void tecnicaQuilmen(const QString& classe, int grandezza, double resaAcqua, double portataAria,
                        double lancioBase = 10) {
        // The first nine values, in the order of the table's columns: the steam output is again
        // 1.4 times the water output, and sound level and water content grow with the size.
        QVariantList v = {classe, grandezza, resaAcqua,        resaAcqua * 1.4, portataAria,
                          0.02,   1.6,       50.0 + grandezza, 3.0 + grandezza};
        // With the default base the throws are 10, 11, 12, 13 and 14.
        for (int n = 0; n < 5; ++n) {
            v << lancioBase + n;
        }
        // The areas are 16, 25, 36, 49 and 64. They need a loop of their own because the table
        // lists the five throws first and then the five areas; together with the nine above this
        // fills the 19 placeholders.
        for (int n = 0; n < 5; ++n) {
            v << (4.0 + n) * (4.0 + n);
        }
        db->exec(QStringLiteral(
                     "INSERT INTO QuilmenTecnica VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)"),
                 v);
    }
};
