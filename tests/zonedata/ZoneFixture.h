#pragma once

#include "support/JobFixture.h"

#include <QVariant>

// A job with zones, each row given by the fields a test cares about; every other field is Null, as
// in a zone drawn on the plan and never opened in the zone form.
struct ZoneJob : JobFixture {
    std::shared_ptr<Database> db = open();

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
