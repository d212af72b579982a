#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

class Database;
struct PlanContext;

// The units of a group as they stand on the plan: finding the pipes that end on them, erasing them
// with those pipes and their rows, and storing the rows of newly drawn ones.
namespace ApparecchiDisegnati {

// One drawn unit of a group: its DatiGraficiVentilari row and its two attachments (the supply one
// empty when it is Null).
struct UnitaDisegnata {
    qint64 rowid = 0;
    QString attacco1;
    QString attacco2;
};

// The drawn units of the group (DatiGraficiVentilari.ID_Ventilaro), in stored order.
std::vector<UnitaDisegnata> UnitaDelGruppo(Database& job, qint64 idTermo);

// Whether a stored pipe starts or ends on an attachment of one of the units, the node being in the
// unit-heater drawing database. An empty supply attachment is not searched.
bool EsistonoTubazioniCollegate(Database& job, const std::vector<UnitaDisegnata>& unita);

// What an erase did.
struct Cancellazione {
    bool eseguita = false; // the group had drawn units
    int tubi = 0;          // pipes removed
};

// Erases the group's drawn units: the entities of the zone's layer in the unit-heater drawing (the
// first layer whose description is the zone's drawing id; the layer itself stays), then, in one
// transaction on the job, the pipes that end on each unit's attachments (their rows, calculation rows
// and lines in the main drawing) and the units' rows. The main drawing is opened once for all units.
// Without drawn units nothing at all happens. A failure rolls the job's rows back and reaches the
// caller; drawing records already removed stay removed.
Cancellazione CancellaApparecchiDisegnati(PlanContext& piano, Database& job, qint64 idTermo,
                                          const QString& idGraficoZona);

// The drawing ids and labels of newly drawn units, entry i for unit i + 1, as the layout gives them.
struct UnitaNuove {
    std::vector<QString> attacco1, attacco2, apparecchio, testo;
    std::vector<std::int16_t> numero;
    std::vector<QString> etichetta;
};

// Stores one DatiGraficiVentilari row per new unit, all in one transaction.
void SalvaApparecchiDisegnati(Database& job, qint64 idTermo, const QVariant& idZona,
                              const QString& idGraficoZona, const QString& blockName,
                              const UnitaNuove& unita);

} // namespace ApparecchiDisegnati
