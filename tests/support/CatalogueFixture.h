#pragma once

#include "core/Database.h"
#include "core/Impostazioni.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <optional>

// A catalogue for a test or a benchmark. By default a new file in a temporary folder with the
// catalogue's own tables (resources/catalogue/schema.sql) and no rows: the test adds the rows it needs,
// and stored order is the order they are added. `Tables::None` gives an empty file for a test that makes
// its own tables; `Tables::Sample` is the sample catalogue of the build, opened by nobody here and never
// written. `select()` points the program's settings at the catalogue until the fixture goes.
struct CatalogueFixture {
    enum class Tables { Catalogue, None, Sample };

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db; // null for the sample

    explicit CatalogueFixture(Tables tables = Tables::Catalogue, const QString& rows = {}) {
        if (tables == Tables::Sample) {
            path = QStringLiteral(VENTILARI_BUILD_DIR "/archivi/ArchVentilari.dat");
            return;
        }
        path = dir.filePath(QStringLiteral("ArchVentilari.dat"));
        db = Database::create(path);
        if (tables == Tables::Catalogue) {
            QFile schema(QStringLiteral(VENTILARI_SOURCE_DIR "/resources/catalogue/schema.sql"));
            if (!schema.open(QIODevice::ReadOnly)) {
                qFatal("the catalogue's schema cannot be read: %s", qPrintable(schema.fileName()));
            }
            db->execScript(QString::fromUtf8(schema.readAll()));
        }
        if (!rows.isEmpty()) {
            db->execScript(rows);
        }
    }
    // The catalogue's tables and these rows (an SQL script).
    explicit CatalogueFixture(const QString& rows) : CatalogueFixture(Tables::Catalogue, rows) {}
    ~CatalogueFixture() {
        if (saved_) {
            modGenerale::impostazioniModificabili() = *saved_;
        }
    }
    CatalogueFixture(const CatalogueFixture&) = delete;
    CatalogueFixture& operator=(const CatalogueFixture&) = delete;

    // The program reads this catalogue until the fixture goes; every setting is put back then.
    void select() {
        if (!saved_) {
            saved_ = modGenerale::impostazioni();
        }
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = path;
    }

    // --- rows of the unit-heater tables ---
    void modelloTarvo(const QString& nome, const QString& classe, int rango, int velocita, int grandezza) {
        db->exec(
            QStringLiteral(
                "INSERT INTO modelliTarvo VALUES ((SELECT COUNT(*) + 1 FROM modelliTarvo), ?, ?, ?, ?, ?)"),
            {nome, classe, rango, velocita, grandezza});
    }
    // Water output, air flow, vertical and horizontal throw; the rest follows from them.
    void tecnicaTarvo(const QString& classe, int rango, int grandezza, QVariant resaAcqua, double portataAria,
                      double lancioVerticale = 10, double lancioOrizzontale = 8, double resaVapore = -1) {
        double acqua = resaAcqua.isNull() ? 0 : resaAcqua.toDouble();
        db->exec(QStringLiteral("INSERT INTO TarvoTecnica VALUES (?, ?, ?, ?, ?, ?, 0.01, 1.5, ?, ?, ?, ?)"),
                 {rango, classe, grandezza, resaAcqua, resaVapore < 0 ? acqua * 1.4 : resaVapore, portataAria,
                  40.0 + grandezza + 0.12345, lancioVerticale, lancioOrizzontale, 2.0 + grandezza});
    }
    void modelloQuilmen(const QString& nome, const QString& classe, int velocita, int grandezza) {
        db->exec(
            QStringLiteral(
                "INSERT INTO modelliQuilmen VALUES ((SELECT COUNT(*) + 1 FROM modelliQuilmen), ?, ?, ?, ?)"),
            {nome, classe, velocita, grandezza});
    }
    // Diffuser n's throw is base + n and its area (4 + n)^2, so a test sees which columns were read.
    void tecnicaQuilmen(const QString& classe, int grandezza, double resaAcqua, double portataAria,
                        double lancioBase = 10) {
        QVariantList v = {classe, grandezza, resaAcqua,        resaAcqua * 1.4, portataAria,
                          0.02,   1.6,       50.0 + grandezza, 3.0 + grandezza};
        for (int n = 0; n < 5; ++n) {
            v << lancioBase + n;
        }
        for (int n = 0; n < 5; ++n) {
            v << (4.0 + n) * (4.0 + n);
        }
        db->exec(QStringLiteral(
                     "INSERT INTO QuilmenTecnica VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)"),
                 v);
    }
    // Four rows of the steam table, 80 to 140 degC.
    void tabellaVapore() {
        db->execScript(QStringLiteral(
            "INSERT INTO DatiVapore VALUES (80, 551.0), (100, 539.0), (120, 525.7), (140, 511.1);"));
    }

    // --- the language lists a job's texts are converted with ---
    void struttura(const QString& it, const QString& en, const QString& cz = {}) {
        db->exec(QStringLiteral("INSERT INTO ComboStruttura VALUES (?, ?, '', '', ?, 1.0)"), {it, en, cz});
    }
    void esposizione(const QString& it, const QString& en) {
        db->exec(QStringLiteral("INSERT INTO ComboCoeffEsposizione VALUES (?, ?, '', '', '', 1.1)"),
                 {it, en});
    }
    void tubo(int id, const QString& it, const QString& en) {
        db->exec(QStringLiteral("INSERT INTO Tubazioni VALUES (?, ?, 20, 25, 1, ?, ?, '', '', '')"),
                 {id, QStringLiteral("DN%1").arg(id), it, en});
    }

private:
    std::optional<Impostazioni> saved_;
};
