#!/usr/bin/env python3
"""Derives the technical, model and price rows of the sample catalogue.

The CSV files in data/ are the catalogue's source and are what the build reads; this script is kept
beside them to show how their numbers were obtained and to regenerate them after a change of the model
below (run it from this folder: `python3 derive.py`). It needs python3-iapws for the steam table.

Physical model of a unit heater (all rows are sample data, not a manufacturer's):
- Fan law: air flow grows with speed and with the cube of the fan diameter; each extra coil row adds
  resistance and costs some air.
- Coil: air-side effectiveness e = 1 - exp(-NTU) with the water at its mean temperature; NTU grows with
  the rows and falls with the face velocity (v^-0.4). The output at the reference (mean water-air
  difference 65 K, 10 K drop) is R = 0.35 * PA * e * 65, so the outlet-air rise R / (0.35 PA) = 65 e.
  Condensing steam has a better tube-side coefficient (NTU x 1.1) and is rated at TS - Ta = 95.8 K; only
  single-row coils of the first series carry a steam rating (more rows would blow air far too hot).
- Water side: DP = Kae * G^1.85 daPa with G in kg/h. The coil of a size and row count is the same for
  every motor, so Kae and the water content depend on size and rows only: Kae grows with the rows
  (longer circuits) and falls with the size (more circuits in parallel).
- Throw: proportional to the outlet velocity times the square root of the outlet area, shortened by the
  buoyancy of warmer air; vertical throws are shorter than horizontal ones.
- Sound: 50 log10 of speed and of diameter.
"""

import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")

RPM = {"4P": 1400.0, "6P": 900.0, "8P": 700.0}
FAN_K = 34.4  # m3/h per (rpm * m^3): free-blowing flow of the fans through a one-row coil
NTU_ROW_4P = 0.285  # NTU of one row at the face velocity of a 4-pole fan
ESP = 1.85

LANGS = [0, 1000, 2000, 4000, 9000]
# Price lists: Italy, France and Spain in euro; the English list in pounds; the Czech list in crowns.
CURRENCY = {0: ("€", "#.##0,00", 1.0, 5), 1000: ("£", "#,##0.00", 0.86, 5), 2000: ("€", "# ##0,00", 1.0, 5),
            4000: ("€", "#.##0,00", 1.0, 5), 9000: ("Kč", "# ##0", 25.0, 10)}


def r10(x):
    return int(round(x / 10.0)) * 10


def sig(x, n=4):
    return float(f"{x:.{n}g}")


def effectiveness(ntu):
    return 1.0 - math.exp(-ntu)


def price_lists(eur):
    out = {}
    for lang, (_, _, rate, step) in CURRENCY.items():
        out[lang] = int(round(eur * rate / step)) * step
    return out


# ---------------------------------------------------------------- first series
TARVO_D = {s: d for s, d in zip(range(1, 11), [0.28, 0.315, 0.355, 0.40, 0.45, 0.50, 0.56, 0.63, 0.71, 0.80])}
ROW_AIR = {1: 1.0, 2: 0.95, 3: 0.90}


def coil_rating(cls, d, rows, air_factor, ntu_row):
    pa = FAN_K * RPM[cls] * d ** 3 * air_factor
    vrel = RPM[cls] / 1400.0 * air_factor
    ntu = ntu_row * rows * vrel ** -0.4
    e = effectiveness(ntu)
    return pa, ntu, e


def throw_h(pa, d, rise, outlet=1.15):
    side = outlet * d
    v = pa / 3600.0 / (side * side)
    return 8.0 * v * side * (1.0 - 0.006 * (rise - 15.0))


def sound(cls, d, rows):
    return 52.0 + 50.0 * math.log10(RPM[cls] / 1400.0) + 50.0 * math.log10(d / 0.28) + (rows - 1)


def coil_water(d, rows):
    face = (1.25 * d) ** 2
    return 0.3 + rows * 3.5 * face


tarvo_tec = []
nominal_g = {}
for cls in ("4P", "6P", "8P"):
    sizes = range(1, 7) if cls == "4P" else range(1, 11)
    for rows in (1, 2, 3):
        for s in sizes:
            d = TARVO_D[s]
            pa, ntu, e = coil_rating(cls, d, rows, ROW_AIR[rows], NTU_ROW_4P)
            rw = 0.35 * pa * e * 65.0
            rv = 0.35 * pa * effectiveness(ntu * 1.1) * 95.8 if rows == 1 else 0.0
            lo = throw_h(pa, d, e * 65.0)
            lv = 0.6 * lo * (1.0 - 0.01 * (e * 65.0 - 15.0))
            tarvo_tec.append(dict(rango=rows, classe=cls, Grandezza=s, ResaAcqua1=r10(rw), ResaVapore=r10(rv),
                                  PortataAria=r10(pa), LivelloSonoro=round(sound(cls, d, rows)),
                                  LancioVerticale=round(lv, 1), LancioOrizzontale=round(lo, 1),
                                  ContenutoAcqua=round(coil_water(d, rows), 1)))
            if cls == "6P":
                nominal_g[(s, rows)] = 0.86 * rw / 10.0

# Kae from the 6-pole nominal flow of the one-row coil: 180 + 10 * size daPa there, then x rows^0.5.
for row in tarvo_tec:
    s, rows = row["Grandezza"], row["rango"]
    g1 = nominal_g[(s, 1)]
    kae1 = (180.0 + 10.0 * s) / g1 ** ESP
    row["Kae"] = sig(kae1 * rows ** 0.5)
    row["Esp"] = ESP

TARVO_COLS = ["rango", "classe", "Grandezza", "ResaAcqua1", "ResaVapore", "PortataAria", "Kae", "Esp",
              "LivelloSonoro", "LancioVerticale", "LancioOrizzontale", "ContenutoAcqua"]

# Models: per motor class the speed options the forms offer.
TARVO_MODELS = {
    "4P": [(range(1, 7), 1, "4P"), (range(1, 7), 3, "4-8P/4")],
    "6P": [(range(1, 11), 1, "6P"), (range(7, 11), 4, "6-8P/6")],
    "8P": [(range(1, 7), 3, "4-8P/8"), (range(7, 11), 1, "8P"), (range(7, 11), 4, "6-8P/8")],
}
tarvo_models = []
for rows in (1, 2, 3):
    for cls in ("4P", "6P", "8P"):
        for sizes, code, motor in TARVO_MODELS[cls]:
            for s in sizes:
                tarvo_models.append(dict(ID=len(tarvo_models) + 1, modello=f"TV{s}-{rows}R {motor}", classe=cls,
                                         rango=rows, velocita=code, Grandezza=s))

CLASS_PRICE = {"4P": 1.0, "6P": 1.08, "8P": 1.15}
tarvo_prices = []
for m in tarvo_models:
    eur = (420.0 + 95.0 * m["Grandezza"] ** 1.3) * (1.0 + 0.12 * (m["rango"] - 1)) * CLASS_PRICE[m["classe"]]
    if m["velocita"] != 1:
        eur *= 1.18
    steel, copper = price_lists(eur), price_lists(eur * 1.10)
    for lang in LANGS:
        tarvo_prices.append(dict(ModelloTarvo=m["ID"], Lingua=lang, PrezzoTubiAcciaio=steel[lang],
                                 PrezzoTubiRame=copper[lang]))

# ---------------------------------------------------------------- second series
QUILMEN_D = {s: d for s, d in zip(range(0, 10), [0.25, 0.28, 0.315, 0.355, 0.40, 0.45, 0.50, 0.56, 0.63, 0.71])}
QUILMEN_AIR = 0.93
QUILMEN_NTU = 0.45  # one coil of about 1.6 rows, behind a narrower outlet than the first series'
DIFFUSER_THROW = [1.0, 0.75, 0.55, 1.2, 0.8]  # KVO vertical, KVO 45 deg, PZ, LMW, X7
DIFFUSER_AREA = [1.2, 3.2, 8.3, 0.56, 2.35]  # floor area served per LV^2

quilmen_tec = []
q_nominal_g = {}
for cls in ("4P", "6P", "8P"):
    sizes = range(0, 6) if cls == "4P" else range(0, 10)
    for s in sizes:
        d = QUILMEN_D[s]
        pa, ntu, e = coil_rating(cls, d, 1, QUILMEN_AIR, QUILMEN_NTU)
        rw = 0.35 * pa * e * 65.0
        rv = 0.35 * pa * effectiveness(ntu * 1.1) * 95.8
        lv0 = 0.75 * throw_h(pa, d, e * 65.0, outlet=0.8) * (1.0 - 0.01 * (e * 65.0 - 15.0))
        row = dict(classe=cls, Grandezza=s, ResaAcqua=r10(rw), ResaVapore=r10(rv), PortataAria=r10(pa),
                   LivelloSonoro=round(sound(cls, d, 2)), ContenutoAcqua=round(coil_water(d, 1.6), 1))
        for n in range(5):
            lv = lv0 * DIFFUSER_THROW[n]
            row[f"LancioVerticale{n}"] = round(lv, 1)
            row[f"AreaLancioVerticale{n}"] = round(DIFFUSER_AREA[n] * lv * lv)
        quilmen_tec.append(row)
        if cls == "6P":
            q_nominal_g[s] = 0.86 * rw / 10.0
for row in quilmen_tec:
    s = row["Grandezza"]
    row["Kae"] = sig((400.0 + 15.0 * s) / q_nominal_g[s] ** ESP)
    row["Esp"] = ESP

QUILMEN_COLS = ["classe", "Grandezza", "ResaAcqua", "ResaVapore", "PortataAria", "Kae", "Esp", "LivelloSonoro",
                "ContenutoAcqua"] + [f"LancioVerticale{n}" for n in range(5)] + \
               [f"AreaLancioVerticale{n}" for n in range(5)]

QUILMEN_MODELS = {
    "4P": [(range(0, 6), 1, "4P"), (range(0, 6), 2, "4-6P/4")],
    "6P": [(range(0, 10), 1, "6P"), (range(0, 6), 2, "4-6P/6"), (range(0, 10), 4, "6-8P/6")],
    "8P": [(range(0, 10), 4, "6-8P/8")],
}
quilmen_models = []
for cls in ("4P", "6P", "8P"):
    for sizes, code, motor in QUILMEN_MODELS[cls]:
        for s in sizes:
            quilmen_models.append(dict(ID=len(quilmen_models) + 1, modello=f"QM{s} {motor}", classe=cls,
                                       velocita=code, Grandezza=s))
quilmen_prices = []
for m in quilmen_models:
    eur = (650.0 + 110.0 * (m["Grandezza"] + 1) ** 1.3) * CLASS_PRICE[m["classe"]]
    if m["velocita"] != 1:
        eur *= 1.18
    p = price_lists(eur)
    for lang in LANGS:
        quilmen_prices.append(dict(ModelloQuilmen=m["ID"], Lingua=lang, Prezzo=p[lang]))

diffuser_prices = []
for s in range(0, 10):
    base = [160 + 25 * s, 210 + 30 * s, 180 + 28 * s, 240 + 32 * s]  # KVO, PZ, LMW, X7
    lists = [price_lists(b) for b in base]
    for lang in LANGS:
        row = dict(Grandezza=s, Lingua=lang)
        for n in range(4):
            row[f"Prezzo{n}"] = lists[n][lang]
        diffuser_prices.append(row)

# ---------------------------------------------------------------- door air curtains
usp_models, usp_tec, usp_prices = [], [], []
USP_WIDTH = {1: 2.0, 2: 3.0, 3: 4.0, 4: 5.0}
USP_HEIGHT = {"4P": (3.5, 6.0), "6P": (2.5, 4.0)}
for rows in (1, 2):
    for cls in ("6P", "4P"):
        for s in range(1, 5):
            mid = len(usp_models) + 1
            taqua = 2 if rows == 2 else (3 if s <= 2 else 1)
            usp_models.append(dict(ID=mid, modello=f"UP{s}-{rows}R {cls}", classe=cls, grandezza=s, rango=rows,
                                   TAcqua=taqua))
            width = USP_WIDTH[s]
            pa = 1500.0 * width * RPM[cls] / 1400.0 * ROW_AIR[rows]
            vrel = RPM[cls] / 1400.0 * ROW_AIR[rows]
            e = effectiveness(0.25 * rows * vrel ** -0.4)
            rw = 0.35 * pa * e * 65.0
            # Same coil for both motors: Kae from the one-row, 6-pole nominal flow of the size.
            pa6 = 1500.0 * width * RPM["6P"] / 1400.0
            g1 = 0.86 * 0.35 * pa6 * effectiveness(0.25 * (RPM["6P"] / 1400.0) ** -0.4) * 65.0 / 10.0
            kae = (150.0 + 20.0 * s) * rows ** 0.5 / g1 ** ESP
            usp_tec.append(dict(ID_Modello=mid, PortataAria=r10(pa),
                                LivelloSonoro=round(55.0 + 50.0 * math.log10(RPM[cls] / 1400.0) + 10.0 * math.log10(width)
                                                    + 2.0 + (rows - 1)),
                                HMinPorta=USP_HEIGHT[cls][0], HMaxPorta=USP_HEIGHT[cls][1], LMaxPorta=width,
                                ResaAcqua1=r10(rw), Kae=sig(kae), Esp=ESP,
                                ContenutoAcqua=round(0.4 + rows * 1.1 * width, 1)))
            eur = (1200.0 + 450.0 * s) * (1.12 if rows == 2 else 1.0) * (1.06 if cls == "4P" else 1.0)
            steel, copper = price_lists(eur), price_lists(eur * 1.08)
            for lang in LANGS:
                usp_prices.append(dict(Lingua=lang, ID_Modello=mid, PrezzoTubiAll=steel[lang],
                                       PrezzoTubiRame=copper[lang]))

# ---------------------------------------------------------------- steam table
steam = []
try:
    from iapws import IAPWS97

    for t in range(40, 235, 5):
        liq, vap = IAPWS97(T=t + 273.15, x=0), IAPWS97(T=t + 273.15, x=1)
        steam.append(dict(Temperatura=t, CalVaporizz=round((vap.h - liq.h) / 4.1868, 2)))
except ImportError:
    steam = None


def write(name, cols, rows):
    with open(os.path.join(DATA, name + ".csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(cols)
        for r in rows:
            w.writerow([r[c] for c in cols])


if __name__ == "__main__":
    write("TarvoTecnica", TARVO_COLS, tarvo_tec)
    write("modelliTarvo", ["ID", "modello", "classe", "rango", "velocita", "Grandezza"], tarvo_models)
    write("PrezziTarvo", ["ModelloTarvo", "Lingua", "PrezzoTubiAcciaio", "PrezzoTubiRame"], tarvo_prices)
    write("QuilmenTecnica", QUILMEN_COLS, quilmen_tec)
    write("modelliQuilmen", ["ID", "modello", "classe", "velocita", "Grandezza"], quilmen_models)
    write("PrezziQuilmen", ["ModelloQuilmen", "Lingua", "Prezzo"], quilmen_prices)
    write("PrezziDiffusoriQuilmen", ["Grandezza", "Lingua", "Prezzo0", "Prezzo1", "Prezzo2", "Prezzo3"],
          diffuser_prices)
    write("USP_Modelli", ["ID", "modello", "classe", "grandezza", "rango", "TAcqua"], usp_models)
    write("USP_DatiTecnici", ["ID_Modello", "PortataAria", "LivelloSonoro", "HMinPorta", "HMaxPorta", "LMaxPorta",
                              "ResaAcqua1", "Kae", "Esp", "ContenutoAcqua"], usp_tec)
    write("USP_Prezzi", ["Lingua", "ID_Modello", "PrezzoTubiAll", "PrezzoTubiRame"], usp_prices)
    write("ValutePrezzi", ["Lingua", "SimboloValuta", "Formattazione"],
          [dict(Lingua=l, SimboloValuta=CURRENCY[l][0], Formattazione=CURRENCY[l][1]) for l in LANGS])
    if steam is not None:
        write("DatiVapore", ["Temperatura", "CalVaporizz"], steam)
