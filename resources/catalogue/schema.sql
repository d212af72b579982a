-- Tables of the catalogue database ArchVentilari.dat. The program only reads it; the rows come from the
-- CSV files in data/ (one file per table, the header naming the columns). Stored order (rowid) is the
-- order of the CSV rows, and several readers rely on it: the steam table must be in ascending
-- temperature, and models of 4- and 6-pole motors are examined in stored order.
--
-- Units: outputs W, air flows m3/h, throws m, areas m2, sound dB(A), water contents l, diameters mm,
-- latent heat kcal/kg, coil pressure drop DP = Kae * G^Esp in daPa with G in kg/h.
-- Language columns are named by the language offset: 0 Italian, 1000 English, 2000 French, 4000 Spanish,
-- 9000 Czech.

CREATE TABLE modelliTarvo (
    ID INTEGER NOT NULL UNIQUE,
    modello TEXT NOT NULL,
    classe TEXT NOT NULL,
    rango INTEGER NOT NULL,
    velocita INTEGER NOT NULL,
    Grandezza INTEGER NOT NULL
);

CREATE TABLE TarvoTecnica (
    rango INTEGER NOT NULL,
    classe TEXT NOT NULL,
    Grandezza INTEGER NOT NULL,
    ResaAcqua1 REAL,
    ResaVapore REAL,
    PortataAria REAL,
    Kae REAL,
    Esp REAL,
    LivelloSonoro REAL,
    LancioVerticale REAL,
    LancioOrizzontale REAL,
    ContenutoAcqua REAL,
    UNIQUE (classe, rango, Grandezza)
);

CREATE TABLE modelliQuilmen (
    ID INTEGER NOT NULL UNIQUE,
    modello TEXT NOT NULL,
    classe TEXT NOT NULL,
    velocita INTEGER NOT NULL,
    Grandezza INTEGER NOT NULL
);

CREATE TABLE QuilmenTecnica (
    classe TEXT NOT NULL,
    Grandezza INTEGER NOT NULL,
    ResaAcqua REAL,
    ResaVapore REAL,
    PortataAria REAL,
    Kae REAL,
    Esp REAL,
    LivelloSonoro REAL,
    ContenutoAcqua REAL,
    LancioVerticale0 REAL,
    LancioVerticale1 REAL,
    LancioVerticale2 REAL,
    LancioVerticale3 REAL,
    LancioVerticale4 REAL,
    AreaLancioVerticale0 REAL,
    AreaLancioVerticale1 REAL,
    AreaLancioVerticale2 REAL,
    AreaLancioVerticale3 REAL,
    AreaLancioVerticale4 REAL,
    UNIQUE (classe, Grandezza)
);

CREATE TABLE DatiVapore (
    Temperatura REAL NOT NULL,
    CalVaporizz REAL NOT NULL
);

CREATE TABLE ComboPoli (
    "0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
    Poli INTEGER NOT NULL
);

CREATE TABLE ComboRicircoli (
    "0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
    Ricircoli REAL NOT NULL
);

CREATE TABLE ComboStruttura (
    "0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
    datoStruttura REAL NOT NULL
);

CREATE TABLE ComboCoeffEsposizione (
    "0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
    datoEsposizione REAL NOT NULL
);

CREATE TABLE ComboRicambi (
    "0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
    Valore REAL NOT NULL
);

CREATE TABLE Tubazioni (
    ID_Tubo INTEGER NOT NULL UNIQUE,
    DNom TEXT NOT NULL,
    DInt REAL NOT NULL,
    DExt REAL NOT NULL,
    "N° formula Dp" INTEGER,
    D0 TEXT, D1000 TEXT, D2000 TEXT, D4000 TEXT, D9000 TEXT
);

CREATE TABLE USP_Modelli (
    ID INTEGER NOT NULL UNIQUE,
    modello TEXT NOT NULL,
    classe TEXT,
    grandezza INTEGER,
    rango INTEGER,
    TAcqua INTEGER NOT NULL
);

CREATE TABLE USP_DatiTecnici (
    ID_Modello INTEGER NOT NULL UNIQUE,
    PortataAria REAL,
    LivelloSonoro REAL,
    HMinPorta REAL,
    HMaxPorta REAL,
    LMaxPorta REAL,
    ResaAcqua1 REAL,
    Kae REAL,
    Esp REAL,
    ContenutoAcqua REAL
);

CREATE TABLE PrezziTarvo (
    ModelloTarvo INTEGER NOT NULL,
    Lingua INTEGER NOT NULL,
    PrezzoTubiAcciaio REAL,
    PrezzoTubiRame REAL,
    UNIQUE (ModelloTarvo, Lingua)
);

CREATE TABLE PrezziQuilmen (
    ModelloQuilmen INTEGER NOT NULL,
    Lingua INTEGER NOT NULL,
    Prezzo REAL,
    UNIQUE (ModelloQuilmen, Lingua)
);

-- Prezzo0 KVO (both blade types), Prezzo1 PZ, Prezzo2 LMW, Prezzo3 X7: the price of one diffuser.
CREATE TABLE PrezziDiffusoriQuilmen (
    Grandezza INTEGER NOT NULL,
    Lingua INTEGER NOT NULL,
    Prezzo0 REAL,
    Prezzo1 REAL,
    Prezzo2 REAL,
    Prezzo3 REAL,
    UNIQUE (Grandezza, Lingua)
);

CREATE TABLE USP_Prezzi (
    Lingua INTEGER NOT NULL,
    ID_Modello INTEGER NOT NULL,
    PrezzoTubiAll REAL,
    PrezzoTubiRame REAL,
    UNIQUE (ID_Modello, Lingua)
);

-- Formattazione: the price format of the language's currency (see FormatoPrezzi.h in src/selection):
-- "0" or "#" + grouping separator + "##0", then optionally a decimal separator and one "0" per decimal.
CREATE TABLE ValutePrezzi (
    Lingua INTEGER NOT NULL UNIQUE,
    SimboloValuta TEXT NOT NULL,
    Formattazione TEXT NOT NULL
);
