#pragma once

#include "selection/modCalcoli.h"
#include "selection/modCalcoliLavoro.h"
#include "selection/modCalcoliTipi.h"

#include <QString>

// The reference group of the calculation modes' tests: one zone's unit-heater group at the conditions
// at which the catalogue's outputs hold unchanged (Fu = 1) — water 85/75 degC in 15 degC air — in a
// 2000 m3 zone of 30 x 20 m needing 20 kW, units mounted at 6 m, 6 poles, at least 4 air changes, 3 units
// of 2 coil rows. A test changes only what its case is about.
namespace GruppoRiferimento {

// Water 85/75 degC in 15 degC air.
inline modCalcoli::Condizioni acqua() {
    return {modCalcoli::FluidoAcqua, 85, 10, 15};
}
// Steam 95.8 K above 0 degC air.
inline modCalcoli::Condizioni vapore() {
    return {1, 95.8, 0, 0};
}

// As the modes take it: the position decoded, horizontal rows, model "M", the first diffuser.
inline modCalcoli::DatiGruppo dati(modCalcoli::Posizione posizione,
                                   const QString& serie = modCalcoli::SeriePrima) {
    modCalcoli::DatiGruppo d;
    d.condizioni = acqua();
    d.posizione = posizione;
    d.volume = 2000;
    d.fabbisogno = 20000;
    d.altezza = 6;
    d.modello = "M";
    d.serie = serie;
    d.poli = 6;
    d.nMin = 4;
    d.numero = 3;
    d.ranghi = 2;
    d.orizzontale = true;
    d.lx = 30;
    d.ly = 20;
    return d;
}

// As the launchers pass it from the job: the position and the alignment as stored texts, no model, the
// diffuser as text.
inline modCalcoli::IngressiGruppo ingressi(const QString& posizione, const QString& allineamento) {
    const modCalcoli::DatiGruppo d = dati(modCalcoli::Posizione::Altra);
    modCalcoli::IngressiGruppo i;
    i.fluido = d.condizioni.fluido;
    i.posizione = posizione;
    i.tMandataOSaturazione = d.condizioni.tMandataOSaturazione;
    i.dt = d.condizioni.dt;
    i.volume = d.volume;
    i.ta = d.condizioni.ta;
    i.fabbisogno = d.fabbisogno;
    i.altezza = d.altezza;
    i.serie = d.serie;
    i.poli = d.poli;
    i.nMin = d.nMin;
    i.numero = d.numero;
    i.ranghi = d.ranghi;
    i.allineamento = allineamento;
    i.lx = d.lx;
    i.ly = d.ly;
    i.diffusore = QString::number(d.diffusore);
    return i;
}

} // namespace GruppoRiferimento
