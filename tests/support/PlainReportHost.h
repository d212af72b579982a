/*
 * Hands a report fixed answers in place of a live project window. Almost every override reads one
 * public field, so a value a test sets is what the report's next call sees. The two drawing
 * database names are instead built from the job folder on each call. Two calls change the object:
 * one swaps the zone highlighting flag, the other counts its calls, and a test can read both
 * afterwards.
 */
#pragma once

#include "core/Database.h"
#include "reports/ReportHost.h"

#include <memory>

// The project window as a report sees it, as plain fields a test sets.
struct PlainReportHost : ReportHost {
    QString caption = QStringLiteral("Capannone");
    QString cartella; // the job folder, with a final '/'
    QString fileLavoro;
    // Null until a test sets it; database() returns a shared pointer, so the caller shares
    // ownership.
    std::shared_ptr<Database> db;
    bool evidenzia = true;
    std::int16_t opzioneSfondo = 1;
    QString fileSfondo;
    int parete = 0, soffitto = 0, diffusore = 0;
    int primaRigaZone = 0; // how often the zone grid was put back on its first row
    // The blocks' ids in the drawing databases.
    QString idTermostriscia = QStringLiteral("1"), idVentorSoffitto = QStringLiteral("2"),
            idVentorSoffittoTarvo = QStringLiteral("3"), idVentorParete = QStringLiteral("4"),
            idAttacco = QStringLiteral("5"), idPilastro = QStringLiteral("1"),
            idCentrale = QStringLiteral("2"), idVentorUSP;
    QImage vista; // the plan's view

    QString Caption() const override { return caption; }
    QString NomeDirLavoro() const override { return cartella; }
    QString NomeFileLavoro() const override { return fileLavoro; }
    // Nothing is put between folder and name: "/tmp/job/" gives "/tmp/job/DBCMain", while
    // "/tmp/job" would give "/tmp/jobDBCMain".
    QString NomeDBGraficoMAIN() const override { return cartella + QStringLiteral("DBCMain"); }
    QString NomeDBGraficoTERMO() const override { return cartella + QStringLiteral("DBCTermo"); }
    std::shared_ptr<Database> database() const override { return db; }
    bool ImpostaEvidenziaZona(bool attiva) override {
        // The old value is returned so that a caller can put it back: starting from true, a call
        // with false returns true, and passing that result in a second call restores the flag.
        const bool prima = evidenzia;
        evidenzia = attiva;
        return prima;
    }
    std::int16_t GetOpzioneSfondo() const override { return opzioneSfondo; }
    QString GetNomeFileSfondo() const override { return fileSfondo; }
    int IndiceParete() const override { return parete; }
    int IndiceSoffitto() const override { return soffitto; }
    int IndiceTipoDiffusore() const override { return diffusore; }
    QString IDBloccoTermostriscia() const override { return idTermostriscia; }
    QString IDBloccoVentorSoffitto() const override { return idVentorSoffitto; }
    QString IDBloccoVentorSoffittoTarvo() const override { return idVentorSoffittoTarvo; }
    QString IDBloccoVentorParete() const override { return idVentorParete; }
    QString IDBloccoAttacco() const override { return idAttacco; }
    QString IDBloccoPilastro() const override { return idPilastro; }
    QString IDBloccoCentrale() const override { return idCentrale; }
    // Empty unless a test sets the field, as this is the one block id without a default.
    QString IDBloccoVentorUSP() const override { return idVentorUSP; }
    QImage VistaDisegno() const override { return vista; }
    void ZonePrimaRiga() override { ++primaRigaZone; }
};
