/*
 * Supplies the item names for each object popup as shared constant lists. Each name is also a key
 * of the table in VociPopup.cpp, through which PlanEditor finds the handler, so renaming or adding
 * an item means changing both places.
 */
#pragma once

#include <QString>
#include <QStringList>

// The items of the popups a right click on an object opens, by popup, in the order shown; the command
// each starts is in ComandiVoci.
namespace VociPopup {

inline const QStringList Ventilaro = {QStringLiteral("mnSpostaVentilaro"), QStringLiteral("mnRuotaP90"),
                                      QStringLiteral("mnRuotaP180"),       QStringLiteral("mnRuotaM90"),
                                      QStringLiteral("mnRuotaP45"),        QStringLiteral("mnRuotaM45")};
// The names end in USP because the handler table is one flat list for all popups: mnRuotaP90 and
// mnRuotaP90USP must stay distinct to reach different commands.
inline const QStringList VentilaroUSP = {QStringLiteral("mnSpostaVentilaroUSP"),
                                         QStringLiteral("mnRuotaP90USP"),
                                         QStringLiteral("mnRuotaP180USP"),
                                         QStringLiteral("mnRuotaM90USP"),
                                         QStringLiteral("mnRuotaP45USP"),
                                         QStringLiteral("mnRuotaM45USP"),
                                         QStringLiteral("mnCambiaTipoVentilaroUSP"),
                                         QStringLiteral("mnCancellaVentilaroUSP")};
inline const QStringList Tubazione = {QStringLiteral("mnCancellaTubo")};
// Reordering this list changes only what is shown, since handlers are found by name and not by
// position.
inline const QStringList Centrale = {QStringLiteral("mnSpostaCentrale"), QStringLiteral("mnScalaCentrale"),
                                     QStringLiteral("mnRuotaCentrale"), QStringLiteral("mnCancellaCentrale")};
inline const QStringList Vestizione = {QStringLiteral("mnEliminaVestizione"),
                                       QStringLiteral("mnCambiaProprieta")};

} // namespace VociPopup
