#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct PlanContext;

namespace Apparecchi {

// The block of the unit heaters of a group: "VENTILAROP" for wall units, for ceiling units
// "VENTILAROSA" in the series "Tarvo" and "VENTILAROSC" in any other.
QString NomeBlocco(bool soffitto, const QString& Serie);

// Lays the N units of a zone's group out in the zone's rectangle (PosizioniApparecchi) and draws each
// in the unit-heater database at NomeDBTermo, on the layer named by the zone's drawing id: the insert
// of its block at scale u, the return attachment (block "ATTACCO", colour "4", text "R"), the supply
// attachment (colour "6", text "A"), then the label "Zona,k - (Modello)" in the style "NUMERITERMO",
// centred, T·u high. The zone's four vertices are read from NomeDBMain, which is closed again before
// NomeDBTermo is opened; NomeDBTermo is closed at the end.
//
// Posizione is the group's installation text as the job stores it: it is compared exactly with texts
// 103 (ceiling) and 104 (wall) in the job's own language (Progetto.OffsetLingua).
//
// The six arrays are made anew with N entries (none when N < 1), entry k - 1 for unit k: the four ids
// as the control gives them (the attachments' trimmed), the unit numbers and the short labels
// "Zona,k". Returns whether the units were drawn. Nothing is drawn, and the arrays keep their starting
// values (ids " ", numbers 0, labels empty), when the position is neither text, when N < 1, R < 1 or
// R > N, when the zone's four vertices are not all found, and when a single wall row's side does not
// suit the alignment. Nothing is trapped: a failure of the control reaches the caller.
bool DisegnaApparecchiNellaZona(PlanContext& Progetto, const QString& NomeDBMain, const QString& NomeDBTermo,
                                const QString& Posizione, const QString& IdGraficoZona,
                                std::int16_t Allineamento, std::int16_t NumeroFile,
                                std::int16_t NumeroApparecchi, const QString& Modello,
                                std::vector<QString>& IdAttacco1, std::vector<QString>& IdAttacco2,
                                std::vector<QString>& IdApparecchio, std::vector<QString>& IdTesto,
                                std::int16_t PosizioneFilaUnica, std::vector<std::int16_t>& NumeroApparecchio,
                                std::vector<QString>& EtichettaApparecchio, std::int16_t Zona,
                                double UnitaDisegno, const QString& Serie);

} // namespace Apparecchi
