#pragma once

#include "reports/TabelleRelazione.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

class Database;
class Relazione;
class ReportHost;
namespace catalogo {
class Catalogo;
}

// The bill of quantities ("Dati commerciali"): the unit heaters with the diffusers of the second series,
// the door air-curtain units, the pipes and valves, each group in a section of its own, priced from the
// catalogue in the current language's currency and reduced by the print dialog's three discounts.
//
// Every take-off writes its lines into the job's work table StampaComputo, in one transaction, and the
// printers read them back. Prices, amounts and totals are stored there as number texts in the report's
// locale at full precision (TestoValore) and formatted with the currency's pattern only when printed. A
// total row is found by its key, a text of the current language: 770 the unit heaters, 761 the
// diffusers, 398 unit heaters and diffusers together (and the door units' total, written after the
// others were printed).

// The three discount boxes as typed: successive percentages.
struct ScontiComputo {
    QString a = QStringLiteral("0");
    QString b = QStringLiteral("0");
    QString c = QStringLiteral("0");
};

// A percentage as a discount box accepts it: one number, decimal comma or point, no grouping, at most
// 100 (a negative one raises the prices). None for anything else, the empty text included.
std::optional<double> LeggiSconto(const QString& testo);

// The factor the three discounts leave of a list price: (1 - a/100)(1 - b/100)(1 - c/100); discounts
// compound, so 10, 5 and 0 leave 0.855.
double FattoreSconto(double a, double b, double c);

// Why the family cannot be written from the job and the catalogue as they stand; `casella` is the
// discount box concerned (0 to 2), -1 when none is.
struct RifiutoComputo {
    QString messaggio;
    int casella = -1;
};

// The check made before the file is asked for: each discount box a percentage as LeggiSconto reads it;
// the catalogue opens and holds, for the current language, a currency row whose price format is one the
// program writes; a diffuser type (0 to 4) chosen whenever the job has drawn second-series units. None
// when everything holds.
std::optional<RifiutoComputo> VerificaDatiCommerciali(ReportHost& host, const ScontiComputo& sconti);

// One run of the family on the report's job database: the take-offs, printers and cell writers under
// the names they have always had, and the state they share (the discount factor, the running net total
// and the currency), which lives as long as the run.
class ComputoCommerciale {
public:
    ComputoCommerciale(Relazione& relazione, ScontiComputo sconti);

    // The family's driver: which sections are written, in which order.
    void StampaDatiCommerciali();

    // ---- unit heaters, diffusers and their totals
    // Empties the work table; whether the job has any unit-heater group (with a model or not).
    bool EsistonoModelliVentilari();
    // The unit-heater lines and their net total; false, after the emptying and the factor, without groups.
    bool CalcolaComputoVentilari();
    void StampaComputoVentilari();
    // The diffusers of the drawn second-series units per size, appended with their total and the grand
    // total; false, writing nothing, without such units.
    bool CalcolaComputoDiffusori();
    void StampaComputoDiffusori();
    void StampaTotaleNettoVentilari();
    void StampaTotaleNettoDiffusori();
    void StampaTotaleNettoGenerale();

    // ---- door air-curtain units
    // Empties the work table, then one line per model, name and coil with the net total; false without
    // placed units. Its own factor and currency, read again.
    bool CalcolaComputoUsp();
    void StampaComputoUsp();
    void StampaTotaleNettoUsp();

    // ---- pipes and valves (no prices)
    // Empties the work table, then one line per nominal diameter and pipe name with its length (lengths
    // and corrections of all networks); false, writing nothing more, when no section is calculated or any
    // is not sized yet.
    bool CalcolaComputoTubazioni();
    void StampaComputoTubazioni();
    // Empties the work table, then one line per diameter with the number of drawn unit heaters whose
    // attachment is the far end of a section of that diameter; false only without unit-heater groups.
    bool CalcolaComputoValvoleAttacchi();
    void StampaComputoValvoleAttacchi();
    // The balancing valves the network calculation listed, in stored order.
    void StampaComputoBilanciamento();

    // ---- the run's state
    double fattoreSconto() const { return FattoreSconto_; }
    double totaleNetto() const { return TotaleNetto_; }
    const QString& simboloValuta() const { return SimboloValuta_; }
    const QString& formattazione() const { return Formattazione_; }

private:
    // The factor of the dialog's discounts, read as the check accepted them.
    double fattoreDelleCaselle() const;
    // Reads the current language's currency into the run; a catalogue without it ends the run.
    void leggiValuta(catalogo::Catalogo& catalogo);
    // A table of the family: bordered, 8-point cells centred with 40 before and after, the header bold.
    static DefinizioneTabella tabella(TipoTabella tipo, std::vector<ColonnaTabella> colonne);
    // A bold heading line, colour 1, left-aligned: the spacing before (none: not set) and after, the
    // text, then the paragraph ended with a reset.
    void titolo(int testo, std::int16_t dimensione, std::optional<std::int16_t> prima, std::int16_t dopo);
    // A table in a group of its own, closed with the group the printer opened.
    void tabellaNelGruppo(const DefinizioneTabella& definizione, SorgenteRighe righe);
    // One pipes-and-valves table: every row of the work table `tabellaLavoro` in stored order under a
    // 12-point heading (spacing as titolo), nothing at all without rows. `titoloApparte`: the heading
    // closes its own group before the table's opens (the balancing valves).
    void stampaTabellaTubazioni(const QString& tabellaLavoro, int testoTitolo,
                                std::optional<std::int16_t> prima, std::int16_t dopo, bool titoloApparte,
                                const DefinizioneTabella& definizione);
    // A number as the work table stores it.
    QString testoNumero(double valore) const;
    // A one-row total table of the lines keyed by `chiave`: type 13 or 18.
    void stampaTotale(int chiave, bool usp);

    Relazione& r_;
    Database& db_;
    ScontiComputo sconti_;
    int lingua_; // the current language: texts, price rows and currency
    double FattoreSconto_ = 1;
    double TotaleNetto_ = 0;
    QString SimboloValuta_;
    QString Formattazione_;
};

// The family as the report driver calls it.
void StampaDatiCommerciali(Relazione& relazione, const ScontiComputo& sconti);
