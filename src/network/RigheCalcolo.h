#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Database;
class DrawingStore;
class TrattiDalNodo;

// The analysed networks as rows of the job: one DatiTubiCalcolo row per segment, one DatiIDGraficiTubi
// row per drawn pipe of a segment, and the node numbers on the plan. DatiIDGraficiTubi rows are never
// deleted: the keys of DatiTubiCalcolo are never reused, so a row of an earlier analysis names no
// segment of a later one. Nothing is trapped.
namespace RigheCalcolo {

// The window's network roots: 0 supply, 1 return, 2 a third kept empty.
using RadiciRete = std::array<std::unique_ptr<TrattiDalNodo>, 3>;

// Before a new analysis: in one transaction the calculation rows and the balancing-valve list and the
// pump fields emptied (they name segments that are about to go); then every TEXT on the layers
// NUMERIANDATA and NUMERIRITORNO of the main drawing database at `mainPath` is deleted and the database
// packed and closed. A missing numbers layer is skipped. The visited marks are the next walk's to set.
void CancellaAnalisiPrecedente(DrawingStore& dbc, const QString& mainPath, Database& job);

// Every TEXT on the layers NUMERIANDATA and NUMERIRITORNO of the main drawing database at `mainPath`
// deleted, the database packed and closed.
void CancellaNumeriRete(DrawingStore& dbc, const QString& mainPath);

// Writes the rows of the tree under `radice`, in one transaction: each segment's calculation row in
// pre-order (a segment before its subtree), its key read back into ID_Tratto and its parent's key into
// ID_TrattoPadre (-1 at the root), and after the rows of its whole subtree one DatiIDGraficiTubi row per
// entry of its line-id list. An empty root writes nothing. Any depth: no recursion.
void CreaTrattiCalcolo(Database& job, TrattiDalNodo& radice);

// Throws the analyses away, in one transaction: the calculation rows, the saved analyses, the
// balancing-valve list and the pump fields. The caller then replaces the roots (NuoveRadici) and re-reads its
// pipe grid; the node numbers on the plan and the visited marks stay until the next analysis.
void AzzeraAnalisiReti(Database& job);

// Three new, empty roots in place of the old trees.
void NuoveRadici(RadiciRete& radici);

// Recounts the bends of the segment keyed `idTratto` in the first of roots 0, 1, 2 that holds it, from
// the current lines (DatiTubi, ascending OrdineSegmento) of every pipe of its line-id list. False when
// no root holds it.
bool AggiornaAngoliReti(Database& job, const RadiciRete& radici, std::int32_t idTratto);

} // namespace RigheCalcolo
