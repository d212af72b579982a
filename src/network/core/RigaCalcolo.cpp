/*
 * Builds the row image of one segment from the segment's own fields and the parent id the caller
 * passes in.
 */
#include "network/core/RigaCalcolo.h"

#include "core/Rounding.h"
#include "network/core/TrattoRete.h"

RigaCalcolo rigaCalcolo(const TrattoRete& tratto, std::int32_t idPadre) {
    RigaCalcolo riga;
    riga.TipoEstremo = tratto.TipoNodoCollegato;
    // A missing id becomes one space, so a test for no attachment must compare with that and not
    // with an empty string.
    riga.IDEstremo =
        tratto.IDGraficoNodoEstremo.isEmpty() ? QStringLiteral(" ") : tratto.IDGraficoNodoEstremo;
    riga.IDUnivoco = tratto.IDUnivoco;
    riga.TipoDiRete = tratto.TipoDiTratto;
    riga.ID_TrattoPADRE = idPadre;
    // Only the row's copy is rounded; the segment keeps its full length.
    riga.LunghezzaTot = formatRound(tratto.Lunghezza, 2);
    riga.AltreCurve = tratto.AltreCurve;
    riga.CurveCalcolate = tratto.Curve;
    // A terminal segment has no end node number: the unit's drawing number stands there.
    riga.Nodi = QString::number(tratto.NodoIniziale) + QStringLiteral(" - ") +
                (tratto.TrattoTerminale ? tratto.NumeroEstremoCollegato : QString::number(tratto.NodoFinale));
    return riga;
}
