#pragma once

#include "ReportFixture.h"
#include "core/Rounding.h"
#include "reports/StampaDatiCommerciali.h"
#include "support/CatalogueFixture.h"

#include <QLocale>
#include <vector>

// A job priced against a catalogue built here, in Italian (language 0) and English (1000), with one
// missing row per rule:
//   first series  "TK 40" (steel 1000, copper 1200; English 900 / 1100), "TK 50" (steel 1500, copper
//                 empty; no English row), "TK 60" (no price row);
//   second series "QL 2" (size 2, 800; English 700), "QL 4" (size 4, 950), "QL 9" (size 9, no price);
//   diffusers     size 2 (10, 20, 30, 40; English 20, 40, 60, 80), size 4 (12, 22, 32, 42), size 9 none;
//   door units    model 1 (steel 2000, copper 2300; English 1800 / 2100), model 2 (steel 2500, copper
//                 empty), model 3 none;
//   currencies    "€" with "#.##0,00", "£" with "#,##0.00".
// The job's first-series wall units have steel coils, its ceiling units copper.
struct ComputoJob : ReportJob {
    CatalogueFixture catalogo;

    ComputoJob() {
        catalogo.modelloTarvo(QStringLiteral("TK 40"), QStringLiteral("4P"), 2, 1, 40);
        catalogo.modelloTarvo(QStringLiteral("TK 50"), QStringLiteral("4P"), 2, 1, 50);
        catalogo.modelloTarvo(QStringLiteral("TK 60"), QStringLiteral("4P"), 2, 1, 60);
        catalogo.modelloQuilmen(QStringLiteral("QL 2"), QStringLiteral("4P"), 1, 2);
        catalogo.modelloQuilmen(QStringLiteral("QL 4"), QStringLiteral("4P"), 1, 4);
        catalogo.modelloQuilmen(QStringLiteral("QL 9"), QStringLiteral("4P"), 1, 9);
        catalogo.db->execScript(QStringLiteral(
            "INSERT INTO PrezziTarvo VALUES (1, 0, 1000, 1200), (1, 1000, 900, 1100), (2, 0, 1500, NULL);"
            "INSERT INTO PrezziQuilmen VALUES (1, 0, 800), (1, 1000, 700), (2, 0, 950);"
            "INSERT INTO PrezziDiffusoriQuilmen VALUES (2, 0, 10, 20, 30, 40), (2, 1000, 20, 40, 60, 80),"
            " (4, 0, 12, 22, 32, 42);"
            "INSERT INTO USP_Prezzi VALUES (0, 1, 2000, 2300), (1000, 1, 1800, 2100), (0, 2, 2500, NULL);"
            "INSERT INTO ValutePrezzi VALUES (0, '€', '#.##0,00'), (1000, '£', '#,##0.00');"));
        catalogo.select();
        host.db->exec(
            QStringLiteral("UPDATE DatiGenerali SET TipoTubiPerTarvo_P = 0, TipoTubiPerTarvo_S = 1"));
    }

    static void lingua(int offset) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = static_cast<std::int16_t>(offset);
    }

    // A zone's unit-heater group with `disegnati` units drawn on the plan; gives its ID.
    qint64 gruppo(const QString& serie, const QString& posizione, const QVariant& modello,
                  const QVariant& numero, int grandezza = 0, int disegnati = 0) {
        const qint64 id = host.db->insert(
            QStringLiteral(
                "INSERT INTO DatiVentilari (Serie, Posizione, DescrizioneModello, NumeroVentilari, "
                "Grandezza) VALUES (?, ?, ?, ?, ?)"),
            {serie, posizione, modello, numero, grandezza});
        for (int i = 0; i < disegnati; ++i) {
            host.db->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2) VALUES (?, ?, ?)"),
                {id, QStringLiteral("R%1-%2").arg(id).arg(i), QStringLiteral("M%1-%2").arg(id).arg(i)});
        }
        return id;
    }
    void usp(int idModello, const QString& nome, int tubi, int quanti = 1) {
        for (int i = 0; i < quanti; ++i) {
            host.db->exec(
                QStringLiteral("INSERT INTO DatiUSP (IDVentilaro, NomeVentilaro, TipoTubi) VALUES (?, ?, ?)"),
                {idModello, nome, tubi});
        }
    }

    // A line of the work table, its number texts read back.
    struct Riga {
        QString tipo;
        QVariant numero;
        QString dato1;
        double prezzo = 0; // Dato1 as a number (0 when it is a label)
        double importo = 0;
        QString dato3, dato4;
    };
    std::vector<Riga> righe(const QLocale& locale = QLocale::c()) {
        std::vector<Riga> r;
        Query q = host.db->query(QStringLiteral("SELECT * FROM StampaComputo ORDER BY rowid"));
        while (q.next()) {
            Riga riga;
            riga.tipo = q.text(QStringLiteral("Tipo"));
            riga.numero = q.value(QStringLiteral("Numero"));
            riga.dato1 = q.text(QStringLiteral("Dato1"));
            riga.prezzo = ValoreTestoValore(riga.dato1, locale).value_or(0);
            riga.importo = ValoreTestoValore(q.text(QStringLiteral("Dato2")), locale).value_or(-1);
            riga.dato3 = q.text(QStringLiteral("Dato3"));
            riga.dato4 = q.text(QStringLiteral("Dato4"));
            r.push_back(riga);
        }
        return r;
    }

    rtfreader::Document stampa(const ScontiComputo& sconti = {}, const QLocale& locale = QLocale::c()) {
        return scrivi([&](Relazione& r) { StampaDatiCommerciali(r, sconti); }, locale);
    }
};
