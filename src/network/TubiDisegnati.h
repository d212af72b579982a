#pragma once

#include "network/NodoTubo.h"

#include <QString>
#include <QStringList>

class Database;
class DrawingStore;

// A drawn pipe in the job: one DatiTubi row per LINE entity of its id in the main drawing database,
// each carrying the pipe's kind, its number OrdineTubo, the line's place OrdineSegmento, its ends
// (three decimals) and length, and the pipe's two end nodes. Every value is bound; ids are trimmed.
namespace TubiDisegnati {

// Whether a stored pipe starts or ends on the node (id, drawing database): one query over both node
// pairs.
bool NodoGiaCollegato(Database& job, const QString& idNodo, const QString& database);

// Stores the pipe whose lines carry `id` in the main drawing database at `mainPath` (folder/NAME): in
// one transaction, one row per entity record of the id in key order (the order the lines were drawn),
// OrdineTubo the table's highest + 1 (1 for the first pipe; numbers are never reused below the
// highest, nor renumbered), OrdineSegmento 1, 2, ..., the ends rounded to three decimals, Lunghezza
// from the rounded ends, and the same start and end node on every row. The main drawing database is
// left open. Returns the rows written: 0 for an id with no entity, which writes nothing.
int SalvaTubo(DrawingStore& dbc, const QString& mainPath, Database& job, const QString& id, int tipologia,
              const NodoTubo& inizio, const NodoTubo& fine);

// Attaches to the boiler room `idCentrale` (DBCMain) the pipe ends stored on a boiler room (node kind
// 4) that is not this one, a deleted one, when they lie within `tolleranza` of (x, y), its connection
// point: the start of a pipe's first row, the end of its last. One transaction; returns the rows
// changed (0: nothing attached).
int CollegaAllaCentrale(Database& job, const QString& idCentrale, double x, double y, double tolleranza);

// The pipes (ids, in stored order) with an end on the node (id, drawing database).
QStringList TubiSulNodo(Database& job, const QString& idNodo, const QString& database);
// The pipes ending on the boiler room `idCentrale` (which the main drawing holds).
QStringList TubiSullaCentrale(Database& job, const QString& idCentrale);

} // namespace TubiDisegnati
