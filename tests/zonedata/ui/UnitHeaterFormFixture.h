#pragma once

#include "../ZoneFixture.h"
#include "core/Impostazioni.h"
#include "support/CatalogueFixture.h"
#include "support/PlanFixture.h"
#include "support/ScriptedUserInterface.h"
#include "zonedata/ui/mDatiVentilari.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The plan the form works on (a new job's, its database from the schema), and the caller's answers to
// its changes: it counts the redraws and the resets of the analyses.
struct ProgettoProva : PlanFixture {
    ProgettoProva() : PlanFixture(Lavoro::Schema) {}
    int ridisegni = 0;
    int azzeramenti = 0;
};

// A small catalogue for the form: the pole and air-change lists and the models a test adds.
struct CatalogoForm : CatalogueFixture {
    CatalogoForm() {
        tabellaVapore();
        db->execScript(QStringLiteral(R"(
            INSERT INTO ComboPoli VALUES ('4 poli', '4 poles', '4 pôles', '4 polos', '4 póly', 4),
                                         ('6 poli', '6 poles', '6 pôles', '6 polos', '6 pólů', 6),
                                         ('8 poli', '8 poles', '8 pôles', '8 polos', '8 pólů', 8);
            INSERT INTO ComboRicircoli VALUES ('Nessun minimo', 'No minimum', 'Aucun', 'Ninguno', 'Žádné', 0),
                                              ('1,5 volumi/h', '1.5 volumes/h', '1,5', '1,5', '1,5', 1.5);
        )"));
    }
};

// The plan of a job with zones and their groups, the catalogue above, and the form opened as the
// project window's unit-heater detail command opens it: the caller's rows are the grid's join in the
// zones' order on the plan's connection; the form is built on the plan, the group and those rows, and
// shown.
struct UnitHeaterForm {
    ScriptedUiScope ui;
    ProgettoProva progetto;
    ZoneRows job{progetto.piano.database()};
    CatalogoForm catalogo;
    QSqlQueryModel gruppi;
    QItemSelectionModel selezione{&gruppi};
    // The engine the form rates with: the program's own unless a test puts another in.
    std::optional<LanciCalcolo::Motore> motore;
    std::unique_ptr<mDatiVentilari> forma;

    mDatiVentilari& form() { return *forma; }
    const mDatiVentilari& form() const { return *forma; }

    UnitHeaterForm(int posizioneInstallazione = 1, int fluido = 0) {
        auto& impostazioni = modGenerale::impostazioniModificabili();
        impostazioni.PercorsoArchivioComponenti = catalogo.path;
        impostazioni.OffsetLinguaCorrente = 0;
        progetto.piano.ImpostaOffsetLingua(0);
        progetto.piano.Disegno().UnitaDisegno = 100;
        job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 0, PosizioneInstallazione = ?, "
                                    "Fluido = ?, TMandata = 90, DT = 20, SerieParete = 'Tarvo', "
                                    "SerieSoffitto = 'Quilmen'"),
                     {posizioneInstallazione, fluido});
    }
    ~UnitHeaterForm() { modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0; }

    // A zone (number n, room height, temperature 18, volume 600, demand 20 kW) and its group (6 poles,
    // wall) with the given fields; gives the group's ID.
    qint64 gruppo(int n, const QList<QPair<QString, QVariant>>& campi = {}, double altezza = 6) {
        const qint64 zona = job.zona(n, 1, QVariant(), QVariant(), 20000.0, 100, altezza);
        job.db->exec(QStringLiteral("UPDATE DatiZone SET Temperatura = 18, VolumeZona = 600 WHERE ID = ?"),
                     {zona});
        // A group as the zone's drawing left it, with the poles and a position a user gives first.
        const qint64 id = job.db->insert(
            QStringLiteral("INSERT INTO DatiVentilari (id_zona, PolaritaMotore, Posizione) VALUES (?, 6, ?)"),
            {zona, QStringLiteral("a parete")});
        for (const auto& [campo, valore] : campi) {
            job.db->exec(QStringLiteral("UPDATE DatiVentilari SET \"%1\" = ? WHERE ID = ?").arg(campo),
                         {valore, id});
        }
        return id;
    }

    // Builds the form on row `riga` of the caller's rows (0-based), for the group `id` (that row's
    // unless given), as the project window's detail command does; does not show it.
    void crea(int riga = 0, std::optional<qint64> id = std::nullopt) {
        gruppi.setQuery(QStringLiteral("SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione, "
                                       "DatiZone.Fabbisogno FROM DatiZone INNER JOIN DatiVentilari ON "
                                       "DatiZone.ID = DatiVentilari.id_zona ORDER BY DatiZone.rowid, "
                                       "DatiVentilari.rowid"),
                        job.db->connection());
        while (gruppi.canFetchMore()) {
            gruppi.fetchMore();
        }
        if (gruppi.rowCount() == 1) {
            riga = 0;
        }
        forma.reset();
        forma = std::make_unique<mDatiVentilari>(
            progetto.piano, id.value_or(gruppi.record(riga).value(QStringLiteral("ID")).toLongLong()),
            mDatiVentilari::Chiamante{&gruppi, riga, &selezione});
        QObject::connect(forma.get(), &mDatiVentilari::ApparecchiCambiati, [this](bool tubi) {
            ++progetto.ridisegni;
            progetto.azzeramenti += tubi ? 1 : 0;
        });
        if (motore) {
            forma->impostaMotore(*motore);
        }
    }
    // Opens the form on row `riga` of the grid (0-based) without waiting for it to close.
    void apri(int riga = 0) {
        crea(riga);
        mostra();
    }
    // Shows the form built by crea and lets it load.
    void mostra() {
        form().show();
        // The first activation, then the layout of what it showed.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void chiudi() {
        form().close();
        QApplication::processEvents();
    }

    // Puts an engine that rates nothing in place of the real one: mode 0 lists no candidate, so no
    // results picker opens, and modes 1 to 3 leave the group as it is.
    void motoreInerte() {
        motore =
            LanciCalcolo::Motore{[](Database&, const modCalcoli::IngressiGruppo&) { return false; },
                                 [](Database&, qint64, const modCalcoli::IngressiGruppo&) { return false; },
                                 [](Database&, qint64, const modCalcoli::IngressiGruppo&) { return false; },
                                 [](Database&, qint64, const modCalcoli::IngressiGruppo&) { return false; }};
        if (forma) {
            forma->impostaMotore(*motore);
        }
    }

    QVariant campo(qint64 id, const QString& nome) {
        return job.db->scalar(QStringLiteral("SELECT \"%1\" FROM DatiVentilari WHERE ID = ?").arg(nome),
                              {id});
    }
};
