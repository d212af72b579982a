#pragma once

#include "support/JobFixture.h"

#include <QVariant>

// The zones of a job, each row given by the fields a test cares about; every other field is Null, as
// in a zone drawn on the plan and never opened in the zone form.
struct ZoneRows {
    std::shared_ptr<Database> db;

    qint64 zona(int numero, const QVariant& tipo = QVariant(), const QVariant& volumeCB = QVariant(),
                const QVariant& percentuale = QVariant(), const QVariant& fabbisogno = QVariant(),
                double area = 100, const QVariant& altezza = 5) {
        return db->insert(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                                         "\"Altezza Locale\", TipoDiCalcolo, VolumeZonaCB, PercentualeCC, "
                                         "Fabbisogno) VALUES (?, ?, ?, 10, 10, ?, ?, ?, ?, ?)"),
                          {numero, QStringLiteral("Zona %1").arg(numero), area, altezza, tipo, volumeCB,
                           percentuale, fabbisogno});
    }
    QVariant campo(qint64 id, const QString& campo) {
        return db->scalar(QStringLiteral("SELECT \"%1\" FROM DatiZone WHERE ID = ?").arg(campo), {id});
    }
};

// A job database from the schema, with its zones.
struct ZoneJob : JobFixture, ZoneRows {
    ZoneJob() : ZoneRows{open()} {}
};
