/*
 * Sets up everything a quick-selection window test needs in the constructor and undoes the
 * settings change in the destructor. The settings are shared by the whole program, so a copy is
 * kept and written back at the end. The job asks for six poles and two coil rows at 20 degrees:
 * T-30/2 and T-35/2 fit that in the first series, Q-60 in the second, while T-35/1 differs in its
 * rows. risultati then counts what was stored in the job.
 */
#pragma once

#include "core/Impostazioni.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"

#include <QWidget>

// A job and a small catalogue (the settings point at it) for the quick-selection window, with a stand-in
// for the project window that opens it, whose title is the job's name.
struct QuickSelectionFixture : JobFixture {
    CatalogueFixture cat;
    std::shared_ptr<Database> db = open();
    // Members are initialised before the constructor body runs, so this copy still holds the
    // settings as they were.
    Impostazioni saved = modGenerale::impostazioni();
    QWidget progetto;

    QuickSelectionFixture() {
        cat.tabellaVapore();
        cat.db->execScript(QStringLiteral(R"(
            INSERT INTO ComboPoli VALUES ('4 poli - veloce', '4 poles - fast', 'a', 'b', 'c', 4),
                                         ('6 poli - media', '6 poles - medium', 'a', 'b', 'c', 6),
                                         ('8 poli - lenta', '8 poles - slow', 'a', 'b', 'c', 8);
        )"));
        cat.modelloTarvo("T-30/2", "6P", 2, 1, 30);
        cat.modelloTarvo("T-35/2", "6P", 2, 1, 35);
        cat.modelloTarvo("T-35/1", "6P", 1, 1, 35);
        cat.tecnicaTarvo("6P", 2, 30, 8000.0, 1600);
        cat.tecnicaTarvo("6P", 2, 35, 10000.0, 2000);
        cat.tecnicaTarvo("6P", 1, 35, 7000.0, 2100);
        cat.modelloQuilmen("Q-60", "6P", 1, 60);
        cat.tecnicaQuilmen("6P", 60, 12000, 3000);
        Impostazioni& s = modGenerale::impostazioniModificabili();
        s.PercorsoArchivioComponenti = cat.path;
        s.AperturaAutomaticaDocumenti = false;
        s.OffsetLinguaCorrente = 0;
        db->exec(
            "UPDATE DatiGenerali SET Progettista1 = 'Ing. Rossi', Edificio1 = 'Magazzino Nord', Fluido = 0, "
            "TMandata = 80, DT = 10, TemperaturaAria = 20, PolaritaMotore = 6, Ranghi = 2, SceltaSelezione = "
            "0");
        progetto.setWindowTitle(QStringLiteral("Magazzino"));
    }
    ~QuickSelectionFixture() { modGenerale::impostazioniModificabili() = saved; }

    int risultati() {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM RisultatiSelezioneRapida")).toInt();
    }
};
