-- The job database PrjVentilari.dat: every table and field, the indexes, and the rows of a new job.
-- The build runs this file into Master/Master.dat; tests run it to make their job databases; the
-- schema check of a current job compares a job's tables and fields with the ones made here.
--
-- Types: INTEGER holds Integer (16-bit) and Long (32-bit) fields alike (the program keeps 16-bit
-- values in range itself); DOUBLE holds Double, FLOAT holds Single; VARCHAR(n) documents the width
-- of a Text n field, TEXT is a text of no fixed width; BOOLEAN is a Yes/No field: never Null, 1 or 0.
-- AutoNumber keys are INTEGER PRIMARY KEY AUTOINCREMENT so a deleted row's id is never given again:
-- drawing references and saved network analyses point at these ids.
-- Field names are case-insensitive in SQLite, as the program expects; names with blanks are quoted.

-- Version record: one row.
CREATE TABLE "_Info" (
    "Versione" VARCHAR(50) DEFAULT '' CHECK ("Versione" <> '')
);

-- General data of the job: exactly one row.
CREATE TABLE "DatiGenerali" (
    "Progettista1" TEXT,
    "Edificio1" TEXT,
    "Indirizzo1" TEXT,
    "Note" TEXT,
    "Fluido" INTEGER,
    "TMandata" DOUBLE,
    "DT" DOUBLE,
    "PressioneVapore" DOUBLE,
    "TSaturazione" DOUBLE,
    "PosizioneInstallazione" INTEGER,
    "SerieParete" TEXT,
    "SerieSoffitto" TEXT,
    "ComboParete" TEXT,
    "ComboSoffitto" TEXT,
    "TipoTubiPerTarvo_P" INTEGER,
    "TipoTubiPerTarvo_S" INTEGER,
    "TipoDiffusore" INTEGER,
    "FabbisognoTotaleEdificio" DOUBLE,
    "DpLineareTubi" DOUBLE,
    "PortataPompa" DOUBLE,
    "PrevalenzaPompa_A" DOUBLE,
    "PrevalenzaPompa_R" DOUBLE,
    "OffsetLingua" INTEGER,
    "TemperaturaAria" DOUBLE DEFAULT 20,
    "PolaritaMotore" DOUBLE DEFAULT 6,
    "Ranghi" INTEGER DEFAULT -1,
    "SceltaSelezione" INTEGER DEFAULT 0,
    "StatoBtn2" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoBtn2" IN (0, 1)),
    "StatoBtn3" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoBtn3" IN (0, 1)),
    "StatoBtn4" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoBtn4" IN (0, 1)),
    "StatoBtn7" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoBtn7" IN (0, 1)),
    "StatoBtn8" BOOLEAN NOT NULL DEFAULT 1 CHECK ("StatoBtn8" IN (0, 1)),
    "StatoGriglia" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoGriglia" IN (0, 1)),
    "StatoSnap" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoSnap" IN (0, 1)),
    "StatoORTHO" BOOLEAN NOT NULL DEFAULT 0 CHECK ("StatoORTHO" IN (0, 1)),
    "LocaleDisegnato" BOOLEAN NOT NULL DEFAULT 0 CHECK ("LocaleDisegnato" IN (0, 1)),
    "AreaDimensionata" BOOLEAN NOT NULL DEFAULT 0 CHECK ("AreaDimensionata" IN (0, 1)),
    "Unita" DOUBLE,
    "StartX" DOUBLE,
    "StartY" DOUBLE,
    "DimensioneDisegnoH" DOUBLE,
    "DimensioneDisegnoV" DOUBLE,
    "OpzioneSfondo" INTEGER,
    "NomeFileSfondo" TEXT,
    "PassoHGrid" DOUBLE,
    "PassoVGrid" DOUBLE,
    "PassoHSnap" DOUBLE,
    "PassoVSnap" DOUBLE,
    "PosizioneXNodo" DOUBLE,
    "PosizioneYNodo" DOUBLE,
    "PrimoNodoGrigliaX" DOUBLE,
    "PrimoNodoGrigliaY" DOUBLE,
    "PrimoNodoSnapX" DOUBLE,
    "PrimoNodoSnapY" DOUBLE,
    "DimTestoTermo" DOUBLE,
    "DimTestoRete" DOUBLE,
    "IDLineaBordo" TEXT,
    "IDBloccoCentrale" VARCHAR(10) DEFAULT '',
    "IDBloccoPilastro" VARCHAR(10) DEFAULT '',
    "IDBloccoVentorParete" TEXT,
    "IDBloccoVentorSoffittoTarvo" TEXT,
    "IDBloccoVentorSoffitto" TEXT,
    "IDBloccoVentorUSP" VARCHAR(10) DEFAULT '',
    "IDBloccoStriscia" TEXT,
    "IDTermoStriscia" TEXT,
    "TipoEsecuzione" INTEGER
);

-- Zones: one row per zone rectangle of the plan. Zone and group keys are row ids: the program keeps
-- them as 32-bit numbers wherever it copies them (id_zona, IDZona, ID_Zona, ID_Ventilaro), so keys
-- above 32767 work like any other.
CREATE TABLE "DatiZone" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Zona" INTEGER,
    "Descrizione" TEXT,
    "id_grafico" TEXT,
    "Sup_pianta" DOUBLE,
    "LatoX" DOUBLE,
    "LatoY" DOUBLE,
    "Altezza Locale" DOUBLE,
    "Temperatura" DOUBLE,
    "VolumeZona" DOUBLE,
    "Fabbisogno" DOUBLE,
    "TipoDiCalcolo" INTEGER,
    "VolumeZonaCB" DOUBLE,
    "PercentualeCC" DOUBLE,
    "SPiantaZonaCS" DOUBLE,
    "AltezzaZonaCS" DOUBLE,
    "RicambiZonaCS" DOUBLE,
    "DTZonaCS" DOUBLE,
    "QTotaleZonaCS" DOUBLE
);

-- Building elements of a zone's simplified heat demand, in the order entered.
CREATE TABLE "ZoneCalcSemplificato" (
    "IDZona" INTEGER,
    "Struttura" TEXT,
    "Trasmittanza" DOUBLE,
    "CoefEsposizione" TEXT,
    "Sup" DOUBLE,
    "DT" DOUBLE,
    "Fabbisogno" DOUBLE
);

-- The unit-heater group of a zone: exactly one row per zone.
CREATE TABLE "DatiVentilari" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "id_zona" INTEGER,
    "id_grafico" TEXT,
    "Posizione" TEXT,
    "Serie" TEXT,
    "AltezzaPosa" DOUBLE,
    "PolaritaMotore" INTEGER,
    "NumeroRicircoli" DOUBLE,
    "Ranghi" INTEGER,
    "RangoProposto" INTEGER,
    "Grandezza" INTEGER,
    "Velocita" TEXT,
    "VelocitaInt" INTEGER,
    "TipoCalcolo" INTEGER,
    "DescrizioneModello" TEXT,
    "NumeroVentilari" INTEGER,
    "NumeroFile" INTEGER,
    "NumeroFileTeorico" INTEGER,
    "Allineamento" TEXT,
    "ResaTotale" DOUBLE,
    "ResaVtl" DOUBLE,
    "TAriaUscita" DOUBLE,
    "PortataAcqua" DOUBLE,
    "DP Ventilaro" DOUBLE,
    "PortataAria" DOUBLE,
    "LivSonoro" DOUBLE,
    "Lancio" DOUBLE,
    "NumeroRicircoliCalc" DOUBLE,
    "ContH2O" DOUBLE DEFAULT 0,
    "DaRicalcolare" INTEGER DEFAULT 0
);

-- Unit heaters drawn on the plan: one row per unit.
CREATE TABLE "DatiGraficiVentilari" (
    "ID_Ventilaro" INTEGER,
    "ID_Zona" INTEGER,
    "id_graficoVentilaro" TEXT,
    "id_graficoAttacco1" TEXT,
    "id_graficoAttacco2" TEXT,
    "id_graficoTesto" TEXT,
    "id_graficoZona" TEXT,
    "NumeroVentilaro" INTEGER,
    "NumeroVentilaroSuDisegno" TEXT,
    "BlockName" TEXT
);

-- Door air-curtain units placed on the plan; types and defaults as the conversion of older jobs makes them.
CREATE TABLE "DatiUSP" (
    "IDusp" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    "ID_Zona" INTEGER NOT NULL DEFAULT 0,
    "id_graficoUSP" VARCHAR(20) DEFAULT '',
    "id_graficoAttacco1" VARCHAR(20) DEFAULT '',
    "id_graficoAttacco2" VARCHAR(20) DEFAULT '',
    "id_graficoTesto" VARCHAR(20) DEFAULT '',
    "id_graficoZona" VARCHAR(20) DEFAULT '',
    "NumeroVentilaro" INTEGER DEFAULT 0,
    "NumeroVentilaroSuDisegno" VARCHAR(10) DEFAULT '',
    "DpUSP" DOUBLE DEFAULT 0,
    "PortataUSP" DOUBLE DEFAULT 1,
    "ResaUSP" DOUBLE DEFAULT 0,
    "IDVentilaro" INTEGER DEFAULT 0,
    "NomeVentilaro" VARCHAR(100) DEFAULT '',
    "TipoTubi" INTEGER DEFAULT 1,
    "ContH2O" DOUBLE DEFAULT 0,
    "PortataAriaUSP" DOUBLE DEFAULT 0
);

-- Drawn pipes: one row per straight segment.
CREATE TABLE "DatiTubi" (
    "id_grafico" TEXT,
    "Tipologia" INTEGER,
    "OrdineTubo" INTEGER,
    "OrdineSegmento" INTEGER,
    "VX1" DOUBLE,
    "VY1" DOUBLE,
    "VX2" DOUBLE,
    "VY2" DOUBLE,
    "Lunghezza" DOUBLE,
    "id_graficoNodoI" TEXT,
    "DBGraficoNodoI" TEXT,
    "TipoNodoI" INTEGER DEFAULT 0,
    "id_graficoNodoF" TEXT,
    "DBGraficoNodoF" TEXT,
    "TipoNodoF" INTEGER DEFAULT 0,
    "Passato" INTEGER
);

-- Segments of the analysed networks.
CREATE TABLE "DatiTubiCalcolo" (
    "ID_Tratto" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ID_TrattoPADRE" INTEGER,
    "TipoEstremo" INTEGER,
    "IDEstremo" TEXT,
    "IDUnivoco" INTEGER,
    "TipoDiRete" INTEGER,
    "LunghezzaTot" DOUBLE,
    "CorrLunghezza" DOUBLE,
    "AltreCurve" DOUBLE,
    "CurveCalcolate" DOUBLE,
    "Nodi" TEXT,
    "Portata" DOUBLE,
    "Velocita" DOUBLE,
    "DPBil" DOUBLE,
    "DPTubo" DOUBLE,
    "DPTermo" DOUBLE,
    "DPValle" DOUBLE,
    "DNTubo" TEXT,
    "DITubo" FLOAT DEFAULT 0,
    "DETubo" FLOAT DEFAULT 0,
    "NomeTubo" TEXT,
    "TuboImposto" BOOLEAN NOT NULL DEFAULT 0 CHECK ("TuboImposto" IN (0, 1)),
    "id_grafico" TEXT
);

-- The drawn lines of each analysed segment.
CREATE TABLE "DatiIDGraficiTubi" (
    "ID_Tratto" INTEGER,
    "id_grafico" TEXT
);

-- The analysed network trees, saved when a project window closes.
CREATE TABLE "DatiAnalisiReti" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ID_Padre" INTEGER,
    "QualeRete" INTEGER,
    "ID_Tratto" INTEGER,
    "ID_TrattoPADRE" INTEGER,
    "XStart" DOUBLE,
    "YStart" DOUBLE,
    "XStop" DOUBLE,
    "YStop" DOUBLE,
    "Lunghezza" DOUBLE,
    "CorrezLungh" DOUBLE,
    "Curve" DOUBLE,
    "AltreCurve" DOUBLE,
    "TrattoTerminale" BOOLEAN NOT NULL DEFAULT 0 CHECK ("TrattoTerminale" IN (0, 1)),
    "Tipologia" INTEGER,
    "PortataAValle" DOUBLE,
    "DPAValle" DOUBLE,
    "DPBilanciamento" DOUBLE,
    "NodoIniziale" INTEGER,
    "NodoFinale" INTEGER,
    "Bilanciato" BOOLEAN NOT NULL DEFAULT 0 CHECK ("Bilanciato" IN (0, 1)),
    "TuboImposto" BOOLEAN NOT NULL DEFAULT 0 CHECK ("TuboImposto" IN (0, 1)),
    "IDTuboScelto" INTEGER,
    "DPTubo" DOUBLE,
    "Velocita" DOUBLE,
    "NomeTubo" TEXT,
    "DNTubo" TEXT,
    "DITubo" FLOAT DEFAULT 0,
    "DETubo" FLOAT DEFAULT 0,
    "GiaAssegnato" BOOLEAN NOT NULL DEFAULT 0 CHECK ("GiaAssegnato" IN (0, 1)),
    "IDUnivoco" INTEGER,
    "TipoDiTratto" INTEGER,
    "TipoNodoCollegato" INTEGER,
    "IDGraficoNodoEstremo" TEXT,
    "DPAbbinamento" DOUBLE,
    "DPTerminale" DOUBLE,
    "NumeroEstremoCollegato" TEXT,
    "NumeroEstremoCollegatoBAbb" TEXT,
    "id_graficiLinee" TEXT,
    "AngoliLinee" TEXT
);

-- Candidate models of the automatic selection for one zone.
CREATE TABLE "RisultatiProponiModello" (
    "Serie" VARCHAR(100) DEFAULT '',
    "Modello" VARCHAR(100) DEFAULT '',
    "NPoli" INTEGER DEFAULT 0,
    "NVentilari" INTEGER DEFAULT 0,
    "ResaVentilaro" DOUBLE DEFAULT 0,
    "ResaTotale" DOUBLE DEFAULT 0,
    "TAria" DOUBLE DEFAULT 0,
    "LivelloSonoro" DOUBLE DEFAULT 0,
    "DP" DOUBLE DEFAULT 0,
    "Lancio" DOUBLE DEFAULT 0,
    "Grandezza" INTEGER DEFAULT 0,
    "NRicircoli" DOUBLE DEFAULT 0,
    "PortataAcqua" DOUBLE DEFAULT 0,
    "PortataAria" DOUBLE DEFAULT 0,
    "Ranghi" INTEGER DEFAULT 0,
    "ContH2O" DOUBLE DEFAULT 0,
    "NFileTeorico" INTEGER DEFAULT 0,
    "VelocitaInt" INTEGER DEFAULT 0
);

-- Models listed by the quick selection; types and defaults as the conversion of older jobs makes them.
CREATE TABLE "RisultatiSelezioneRapida" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    "Serie" VARCHAR(100) DEFAULT '',
    "Modello" VARCHAR(100) DEFAULT '',
    "NPoli" INTEGER DEFAULT 0,
    "NVentilari" INTEGER DEFAULT 0,
    "ResaVentilaro" DOUBLE DEFAULT 0,
    "ResaTotale" DOUBLE DEFAULT 0,
    "TAria" DOUBLE DEFAULT 0,
    "LivelloSonoro" DOUBLE DEFAULT 0,
    "DP" DOUBLE DEFAULT 0,
    "Lancio" DOUBLE DEFAULT 0,
    "NRicircoli" DOUBLE DEFAULT 0,
    "Grandezza" INTEGER DEFAULT 0,
    "PortataAcqua" DOUBLE DEFAULT 0,
    "PortataAria" DOUBLE DEFAULT 0,
    "Ranghi" INTEGER DEFAULT 0,
    "NFileTeorico" INTEGER DEFAULT 0,
    "VelocitaInt" INTEGER DEFAULT 0
);

-- Balancing-valve list of the last network calculation.
CREATE TABLE "StampaDPBilanciamento" (
    "Tratto_andata" TEXT,
    "Portata" DOUBLE,
    "DPBil" DOUBLE
);

-- Work table of the priced bill of quantities.
CREATE TABLE "StampaComputo" (
    "Tipo" TEXT,
    "Numero" INTEGER,
    "Dato1" TEXT,
    "Dato2" TEXT,
    "Dato3" TEXT,
    "Dato4" TEXT,
    "DN" TEXT,
    "Lunghezza" DOUBLE
);

-- Strip table: only the master could fill it; the program never writes it.
CREATE TABLE "LunghezzeStriscie" (
    "ID_Zona" INTEGER,
    "NumeroStriscia" INTEGER,
    "id_graficoAttacco1" TEXT,
    "id_graficoAttacco2" TEXT
);

-- Indexes on the columns rows are looked up by: zone and group keys, drawing ids, pipe nodes, the pipe
-- numbers (the highest is read for every pipe drawn or split) and the parent links of the analysed trees.
CREATE INDEX "DatiZone_id_grafico" ON "DatiZone" ("id_grafico");
CREATE INDEX "ZoneCalcSemplificato_IDZona" ON "ZoneCalcSemplificato" ("IDZona");
CREATE INDEX "DatiVentilari_id_zona" ON "DatiVentilari" ("id_zona");
CREATE INDEX "DatiVentilari_id_grafico" ON "DatiVentilari" ("id_grafico");
CREATE INDEX "DatiGraficiVentilari_ID_Ventilaro" ON "DatiGraficiVentilari" ("ID_Ventilaro");
CREATE INDEX "DatiGraficiVentilari_ID_Zona" ON "DatiGraficiVentilari" ("ID_Zona");
CREATE INDEX "DatiGraficiVentilari_id_graficoVentilaro" ON "DatiGraficiVentilari" ("id_graficoVentilaro");
CREATE INDEX "DatiGraficiVentilari_id_graficoAttacco1" ON "DatiGraficiVentilari" ("id_graficoAttacco1");
CREATE INDEX "DatiGraficiVentilari_id_graficoAttacco2" ON "DatiGraficiVentilari" ("id_graficoAttacco2");
CREATE INDEX "DatiUSP_ID_Zona" ON "DatiUSP" ("ID_Zona");
CREATE INDEX "DatiUSP_id_graficoUSP" ON "DatiUSP" ("id_graficoUSP");
CREATE INDEX "DatiUSP_id_graficoAttacco1" ON "DatiUSP" ("id_graficoAttacco1");
CREATE INDEX "DatiUSP_id_graficoAttacco2" ON "DatiUSP" ("id_graficoAttacco2");
CREATE INDEX "DatiTubi_id_grafico" ON "DatiTubi" ("id_grafico");
CREATE INDEX "DatiTubi_id_graficoNodoI" ON "DatiTubi" ("id_graficoNodoI");
CREATE INDEX "DatiTubi_id_graficoNodoF" ON "DatiTubi" ("id_graficoNodoF");
CREATE INDEX "DatiTubi_OrdineTubo" ON "DatiTubi" ("OrdineTubo");
CREATE INDEX "DatiTubiCalcolo_id_grafico" ON "DatiTubiCalcolo" ("id_grafico");
CREATE INDEX "DatiTubiCalcolo_IDEstremo" ON "DatiTubiCalcolo" ("IDEstremo");
CREATE INDEX "DatiTubiCalcolo_ID_TrattoPADRE" ON "DatiTubiCalcolo" ("ID_TrattoPADRE");
CREATE INDEX "DatiIDGraficiTubi_ID_Tratto" ON "DatiIDGraficiTubi" ("ID_Tratto");
CREATE INDEX "DatiIDGraficiTubi_id_grafico" ON "DatiIDGraficiTubi" ("id_grafico");
CREATE INDEX "DatiAnalisiReti_ID_Padre" ON "DatiAnalisiReti" ("ID_Padre", "QualeRete");
CREATE INDEX "DatiAnalisiReti_ID_Tratto" ON "DatiAnalisiReti" ("ID_Tratto");

-- The rows of a new job.
INSERT INTO "_Info" ("Versione") VALUES ('2.1');

-- A new job starts as hot water at 80 °C with a 10 K drop (steam, if chosen, proposes 1 bar and its
-- saturation temperature 99.6 °C), wall and ceiling mounting not chosen yet,
-- steel coil tubes, the first diffuser, 10 daPa/m for the pipe sizing and Italian stored texts. The
-- drawing is in metres (Unita 1) with no background and its origin at (0, 0) until the drawing area
-- is set; the quick selection proposes 20 °C air, 6 poles and 1 coil row (the field default -1 would
-- match no model). Only side-bar button 1 is enabled: the others follow the first zone.
INSERT INTO "DatiGenerali" (
    "Progettista1", "Edificio1", "Indirizzo1", "Note",
    "Fluido", "TMandata", "DT", "PressioneVapore", "TSaturazione",
    "PosizioneInstallazione", "SerieParete", "SerieSoffitto", "ComboParete", "ComboSoffitto",
    "TipoTubiPerTarvo_P", "TipoTubiPerTarvo_S", "TipoDiffusore",
    "FabbisognoTotaleEdificio", "DpLineareTubi", "PortataPompa", "PrevalenzaPompa_A", "PrevalenzaPompa_R",
    "OffsetLingua", "TemperaturaAria", "PolaritaMotore", "Ranghi", "SceltaSelezione",
    "StatoBtn2", "StatoBtn3", "StatoBtn4", "StatoBtn7", "StatoBtn8",
    "StatoGriglia", "StatoSnap", "StatoORTHO", "LocaleDisegnato", "AreaDimensionata",
    "Unita", "StartX", "StartY", "DimensioneDisegnoH", "DimensioneDisegnoV",
    "OpzioneSfondo", "NomeFileSfondo",
    "PassoHGrid", "PassoVGrid", "PassoHSnap", "PassoVSnap", "PosizioneXNodo", "PosizioneYNodo",
    "PrimoNodoGrigliaX", "PrimoNodoGrigliaY", "PrimoNodoSnapX", "PrimoNodoSnapY",
    "DimTestoTermo", "DimTestoRete",
    "IDLineaBordo", "IDBloccoCentrale", "IDBloccoPilastro", "IDBloccoVentorParete",
    "IDBloccoVentorSoffittoTarvo", "IDBloccoVentorSoffitto", "IDBloccoVentorUSP", "IDBloccoStriscia",
    "IDTermoStriscia", "TipoEsecuzione"
) VALUES (
    ' ', '', '', '',
    0, 80, 10, 1, 99.6,
    0, '', '', '', '',
    0, 0, 0,
    0, 10, 0, 0, 0,
    0, 20, 6, 1, 0,
    1, 0, 0, 0, 1,
    0, 0, 0, 0, 1,
    1, 0, 0, 100, 100,
    1, '',
    1, 1, 0.5, 0.5, 0, 0,
    0, 0, 0, 0,
    0.5, 0.5,
    '', '', '', '',
    '', '', '', '',
    '', 0
);
