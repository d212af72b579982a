/*
 * Creates a catalogue database in a temporary folder and lets a test fill its three description
 * tables row by row. The constructor makes the file and the empty tables, so the insert methods
 * can follow in any order.
 */
#pragma once

#include "core/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A small catalogue holding only the language lists a job's texts are converted with: building
// elements, exposures and pipes, each with one description column per language.
struct CatalogoLingue {
    // Declared first because path is built from it; members are destroyed in reverse order, so db
    // is let go before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ArchVentilari.dat"));
    std::shared_ptr<Database> db;

    CatalogoLingue() {
        db = Database::create(path);
        db->execScript(QStringLiteral(R"(
            CREATE TABLE ComboStruttura ("0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
                                         datoStruttura REAL NOT NULL);
            CREATE TABLE ComboCoeffEsposizione ("0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
                                                datoEsposizione REAL NOT NULL);
            CREATE TABLE Tubazioni (ID_Tubo INTEGER NOT NULL UNIQUE, DNom TEXT NOT NULL, DInt REAL NOT NULL,
                                    DExt REAL NOT NULL, "N° formula Dp" INTEGER,
                                    D0 TEXT, D1000 TEXT, D2000 TEXT, D4000 TEXT, D9000 TEXT);
        )"));
    }
    // The third text goes to column 9000; 2000 and 4000 get empty strings.
    void struttura(const QString& it, const QString& en, const QString& cz = {}) {
        db->exec(QStringLiteral("INSERT INTO ComboStruttura VALUES (?, ?, '', '', ?, 1.0)"), {it, en, cz});
    }
    void esposizione(const QString& it, const QString& en) {
        db->exec(QStringLiteral("INSERT INTO ComboCoeffEsposizione VALUES (?, ?, '', '', '', 1.1)"),
                 {it, en});
    }
    // The nominal diameter is made from the id, so 32 is stored as DN32; ID_Tubo is UNIQUE, so an
    // id can be used once per catalogue.
    void tubo(int id, const QString& it, const QString& en) {
        db->exec(QStringLiteral("INSERT INTO Tubazioni VALUES (?, ?, 20, 25, 1, ?, ?, '', '', '')"),
                 {id, QStringLiteral("DN%1").arg(id), it, en});
    }
};
