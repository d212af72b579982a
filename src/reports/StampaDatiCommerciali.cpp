/*
 * Prices a job's unit heaters, diffusers and door units and writes them as report tables. Each
 * take-off reads job rows, looks prices up in the catalogue, applies the discount factor and fills
 * StampaComputo; its printers then select those rows by key text or by Dato4. The heater take-off
 * sets the factor, the currency and the running total that the diffusers continue, so it must come
 * first. The door-unit take-off empties the table, so the heater and diffuser tables must be
 * printed before it. A check made beforehand returns as a refusal what would make a run throw.
 */
#include "reports/StampaDatiCommerciali.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/cRTF.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/TabelleRelazione.h"
#include "selection/Catalogo.h"
#include "selection/FormatoPrezzi.h"
#include "selection/UnitaUSP.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

using modLingua::Testo;

namespace {

// Compared exactly, case included. A group whose series is any other text is handled as second
// series in the heater take-off.
const QString SerieTarvo = QStringLiteral("Tarvo");
// Has two uses: it filters the drawn units that need a diffuser, and it is written to Dato4 of the
// diffuser lines as the mark that separates them from heater lines.
const QString SerieQuilmen = QStringLiteral("Quilmen");

// The total keys and labels.
constexpr int ChiaveVentilari = 770;
constexpr int ChiaveDiffusori = 761;
constexpr int ChiaveGenerale = 398; // also the door units' total
// Stands beside a total that no discount has lowered; the next label marks a discounted one.
constexpr int EtichettaListino = 397;
constexpr int EtichettaNetto = 399;

// The diffuser types of the general-data page (0 to 4): the entry text of each. Both KVO types are one
// diffuser.
constexpr int TestiDiffusore[] = {764, 764, 765, 766, 767};

int linguaCorrente() {
    return modLingua::OffsetEffettivo(modGenerale::impostazioni().OffsetLinguaCorrente);
}

// Only the closing bracket is added here, so the opening one has to come from the text itself.
QString intestazionePrezzo(int testo, const QString& simbolo) {
    return Testo(testo) + simbolo + QLatin1Char(']');
}

// A price or amount of the work table under the currency's pattern; a text that is no number prints as
// it is stored.
RegolaValore valorePrezzo(const QString& campo, const QString& formattazione) {
    // Field and pattern are captured by copy because the rule outlives this call: it is kept in a
    // column and run when the table is written.
    return [campo, formattazione](const RigaTabella& riga, const QLocale& locale) {
        const QString testo = riga[campo].toString();
        // The locale must be the one testoNumero wrote with, otherwise a stored decimal comma
        // would not read back as the same number.
        const std::optional<double> valore = ValoreTestoValore(testo, locale);
        return valore ? catalogo::FormattaPrezzo(*valore, formattazione) : testo;
    };
}

// A total cell: the amount under the pattern, then " [", the symbol and "]".
RegolaValore valoreTotale(const QString& formattazione, const QString& simbolo) {
    // The amount rule is built once and kept inside this one, so a stored text that is no number
    // still gets the bracketed symbol after it.
    return [prezzo = valorePrezzo(QStringLiteral("Dato2"), formattazione), simbolo](const RigaTabella& riga,
                                                                                    const QLocale& locale) {
        return prezzo(riga, locale) + QStringLiteral(" [") + simbolo + QLatin1Char(']');
    };
}

// A one-row total: the label at the left and the total at the right, both bold, 80 before each cell.
DefinizioneTabella tabellaTotale(TipoTabella tipo, std::int16_t larghezzaEtichetta,
                                 const QString& formattazione, const QString& simbolo) {
    DefinizioneTabella d;
    d.tipo = tipo;
    d.bordi = false;
    d.unaRiga = true;
    d.spazioPrima = 80;
    d.spazioDopo = std::nullopt;
    // The amount column is fixed at 15 and the caller gives the label's width, so that the row is
    // as wide as the table above it: 85 + 15 = 100 for heaters and diffusers, 70 + 15 = 85 for
    // door units (25 + 20 + 15 + 10 + 15).
    d.colonne = {{QString(), larghezzaEtichetta, valoreCampo(QStringLiteral("Dato1")), 0, 8, true},
                 {QString(), 15, valoreTotale(formattazione, simbolo), 1, 8, true}};
    return d;
}

// The work table's lines in the order written.
const QString RigheComputo = QStringLiteral("SELECT * FROM StampaComputo ");

// A unit-heater group as the take-off reads it.
struct GruppoVentilari {
    QString modello;
    QString serie;
    QString posizione;
    int numero = 0;
};

// A line of a take-off: the name written to Tipo, the two texts written to Dato3 and Dato4, the count
// and the net unit price.
struct VoceComputo {
    QString nome;
    // The meaning depends on the take-off: heater lines put the series here and the coil text in
    // dato4, diffuser lines put the size here and the series in dato4.
    QString dato3;
    QString dato4;
    int conteggio = 0;
    // Already multiplied by the discount factor; 0 when the catalogue gives no price.
    double prezzo = 0;
};

// Whether the job has second-series units drawn on the plan.
bool haQuilmenDisegnati(Database& db) {
    // The join leaves out groups that have no unit on the plan, the same condition under which
    // CalcolaComputoDiffusori finds lines. A group that was never placed therefore does not oblige
    // the user to choose a diffuser.
    return db
        .scalar(QStringLiteral(
                    "SELECT 1 FROM DatiVentilari v JOIN DatiGraficiVentilari g ON g.ID_Ventilaro = v.ID "
                    "WHERE v.Serie = ? LIMIT 1"),
                {SerieQuilmen})
        .isValid();
}

} // namespace

std::optional<double> LeggiSconto(const QString& testo) {
    if (!modGenerale::TestoNumerico(testo)) {
        return std::nullopt;
    }
    const double valore = modGenerale::ValoreNumerico(testo);
    // The upper limit keeps each factor from going below zero: 100 leaves 0, while 110 would turn
    // prices negative. There is no lower limit, so -10 is accepted and gives a factor of 1.1.
    if (!std::isfinite(valore) || valore > 100) {
        return std::nullopt;
    }
    return valore;
}

double FattoreSconto(double a, double b, double c) {
    // Discounts of 50, 50 and 0 leave 0.25, not 0. Three zeros give exactly 1 without rounding
    // error, which the choice between list and net label relies on.
    return ((1 - a / 100) * (1 - b / 100)) * (1 - c / 100);
}

std::optional<RifiutoComputo> VerificaDatiCommerciali(ReportHost& host, const ScontiComputo& sconti) {
    const QString* caselle[] = {&sconti.a, &sconti.b, &sconti.c};
    for (int i = 0; i < 3; ++i) {
        if (!LeggiSconto(*caselle[i])) {
            // The message counts the boxes from 1 while the returned index starts at 0: a bad
            // third box is named 3 and returned as 2.
            return RifiutoComputo{Testo(960).arg(QString::number(i + 1), *caselle[i]), i};
        }
    }
    const int lingua = linguaCorrente();
    // Opening and reading the catalogue can throw; here an AppError becomes a refusal the caller
    // can show. The job database is queried outside this block, so its errors pass on to the
    // caller.
    try {
        catalogo::Catalogo catalogo;
        const std::optional<catalogo::Valuta> valuta = catalogo.ValutaPrezzi(lingua);
        if (!valuta) {
            return RifiutoComputo{Testo(962).arg(catalogo.percorso(), QString::number(lingua))};
        }
        if (!catalogo::LeggiFormattazione(valuta->formattazione)) {
            return RifiutoComputo{Testo(963).arg(valuta->formattazione, QString::number(lingua))};
        }
    } catch (const AppError& e) {
        return RifiutoComputo{Testo(961).arg(e.message())};
    }
    const int diffusore = host.IndiceTipoDiffusore();
    // The index is tested first, so the job is queried only when no valid type is chosen. Without
    // drawn second-series units a missing type is accepted, because the run returns before it
    // needs one.
    if ((diffusore < 0 || diffusore > 4) && haQuilmenDisegnati(*host.database())) {
        return RifiutoComputo{Testo(964)};
    }
    return std::nullopt;
}

// The language is fixed here for the whole run, so that price rows and currency belong together.
// The discounts stay as typed and are parsed by the take-offs that need them.
ComputoCommerciale::ComputoCommerciale(Relazione& relazione, ScontiComputo sconti)
    : r_(relazione), db_(relazione.db()), sconti_(std::move(sconti)), lingua_(linguaCorrente()) {}

double ComputoCommerciale::fattoreDelleCaselle() const {
    const QString* caselle[] = {&sconti_.a, &sconti_.b, &sconti_.c};
    double percentuali[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> p = LeggiSconto(*caselle[i]);
        if (!p) {
            // The check before the file choice refuses such a text; a run reached without it stops here.
            throw AppError(ErrorCodes::InvalidArgument, Testo(960).arg(QString::number(i + 1), *caselle[i]));
        }
        percentuali[i] = *p;
    }
    return FattoreSconto(percentuali[0], percentuali[1], percentuali[2]);
}

void ComputoCommerciale::leggiValuta(catalogo::Catalogo& catalogo) {
    const std::optional<catalogo::Valuta> valuta = catalogo.ValutaPrezzi(lingua_);
    if (!valuta) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       Testo(962).arg(catalogo.percorso(), QString::number(lingua_)));
    }
    if (!catalogo::LeggiFormattazione(valuta->formattazione)) {
        throw AppError(ErrorCodes::InvalidArgument,
                       Testo(963).arg(valuta->formattazione, QString::number(lingua_)));
    }
    // Assigned only after both checks have passed, so a throw leaves the run's earlier symbol and
    // pattern unchanged.
    SimboloValuta_ = valuta->simbolo;
    Formattazione_ = valuta->formattazione;
}

DefinizioneTabella ComputoCommerciale::tabella(TipoTabella tipo, std::vector<ColonnaTabella> colonne) {
    DefinizioneTabella d;
    d.tipo = tipo;
    d.colonne = std::move(colonne);
    d.dimensioneIntestazione = 8;
    return d;
}

void ComputoCommerciale::titolo(int testo, std::int16_t dimensione, std::optional<std::int16_t> prima,
                                std::int16_t dopo) {
    cRTF& rtf = r_.rtf();
    // Without a value the spacing before stays as the caller left it, whereas the spacing after is
    // set on each call.
    if (prima) {
        rtf.SetSpace(0, *prima);
    }
    rtf.SetSpace(1, dopo);
    r_.ScriviParagrafo(Testo(testo), dimensione, true, 1, 0);
    rtf.EndBold();
    // Because of this reset the printers set their own spacing again after the last heading and
    // before the table.
    rtf.NewLine(true);
}

void ComputoCommerciale::tabellaNelGruppo(const DefinizioneTabella& definizione, SorgenteRighe righe) {
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    r_.CreaTabella(definizione, std::move(righe));
    rtf.Section(1);
    // The second close ends the group the calling printer opened. A printer must therefore open
    // exactly one group before it calls this and must not close it itself, or the groups no longer
    // balance.
    rtf.Section(1);
}

QString ComputoCommerciale::testoNumero(double valore) const {
    return TestoValore(QVariant(valore), r_.locale());
}

// ---------------------------------------------------------------------------------------------------
// The driver

void ComputoCommerciale::StampaDatiCommerciali() {
    cRTF& rtf = r_.rtf();
    if (EsistonoModelliVentilari()) {
        rtf.NewSection();
        r_.ScriviIntestazionePagina(Testo(388));
        // The result needs no test: false means a job without groups, and the condition above has
        // just found one.
        CalcolaComputoVentilari();
        StampaComputoVentilari();
        StampaTotaleNettoVentilari();
        // Must follow the heater take-off, whose total it continues. Without drawn second-series
        // units the heaters' own total is the last one and no grand total is printed.
        if (CalcolaComputoDiffusori()) {
            StampaComputoDiffusori();
            StampaTotaleNettoDiffusori();
            StampaTotaleNettoGenerale();
        }
    }
    if (CalcolaComputoUsp()) {
        rtf.NewSection();
        r_.ScriviIntestazionePagina(Testo(832));
        // This group holds the heading alone and is closed at once, since StampaComputoUsp opens
        // its own.
        rtf.Section(0);
        titolo(831, 12, std::nullopt, 140);
        rtf.Section(1);
        StampaComputoUsp();
        StampaTotaleNettoUsp();
    }
    // No pipe line, no section: a job not calculated (or not sized whole) lists no valves either.
    if (CalcolaComputoTubazioni()) {
        rtf.NewSection();
        r_.ScriviIntestazionePagina(Testo(389));
        StampaComputoTubazioni();
        // The pipe lines have to be printed before this call, because the valve take-off empties
        // the work table that holds them.
        if (CalcolaComputoValvoleAttacchi()) {
            StampaComputoValvoleAttacchi();
        }
        // Does not depend on the valve take-off's result, only on there being pipe lines.
        StampaComputoBilanciamento();
    }
}

void StampaDatiCommerciali(Relazione& relazione, const ScontiComputo& sconti) {
    // The run object lives for this one call, so each report starts with a factor of 1, a total of
    // 0 and no currency.
    ComputoCommerciale(relazione, sconti).StampaDatiCommerciali();
}

// ---------------------------------------------------------------------------------------------------
// Unit heaters

bool ComputoCommerciale::EsistonoModelliVentilari() {
    db_.exec(QStringLiteral("DELETE FROM StampaComputo"));
    return db_.scalar(QStringLiteral("SELECT 1 FROM DatiVentilari LIMIT 1")).isValid();
}

bool ComputoCommerciale::CalcolaComputoVentilari() {
    // Everything that can throw below lies before the commit, so a failed take-off does not commit
    // a half-filled table.
    Transaction transazione(db_);
    db_.exec(QStringLiteral("DELETE FROM StampaComputo"));
    FattoreSconto_ = fattoreDelleCaselle();

    std::vector<GruppoVentilari> gruppi;
    {
        // The enclosing braces end this query before the work table is written. The rowid order
        // matters as well: the stable sort below keeps it for groups that compare equal.
        Query q = db_.query(QStringLiteral("SELECT DescrizioneModello, Serie, Posizione, NumeroVentilari "
                                           "FROM DatiVentilari ORDER BY rowid"));
        while (q.next()) {
            // A Null count is no unit.
            gruppi.push_back({q.text(QStringLiteral("DescrizioneModello")), q.text(QStringLiteral("Serie")),
                              q.text(QStringLiteral("Posizione")),
                              static_cast<int>(q.number(QStringLiteral("NumeroVentilari")))});
        }
    }
    if (gruppi.empty()) {
        // Committed although there is nothing to list, so that the emptying of the table takes
        // effect.
        transazione.commit();
        return false;
    }
    // The first series first, then model, position and count, texts without regard to case.
    std::stable_sort(gruppi.begin(), gruppi.end(), [](const GruppoVentilari& x, const GruppoVentilari& y) {
        // This order becomes the printed one: a merged line keeps the place of its first group,
        // and the table is read back by rowid. Groups of two different non-first series are not
        // separated here but ordered by model.
        const bool xPrima = x.serie == SerieTarvo, yPrima = y.serie == SerieTarvo;
        if (xPrima != yPrima) {
            return xPrima;
        }
        if (const int c = x.modello.compare(y.modello, Qt::CaseInsensitive)) {
            return c < 0;
        }
        if (const int c = x.posizione.compare(y.posizione, Qt::CaseInsensitive)) {
            return c < 0;
        }
        return x.numero < y.numero;
    });

    // Starts again from zero so that a repeated call does not add to an earlier sum; the diffusers
    // later add to what is left here.
    TotaleNetto_ = 0;
    catalogo::Catalogo catalogo;
    leggiValuta(catalogo);
    const JobDatabase::DatiGenerali generali = JobDatabase::DatiGenerali::read(db_);
    const int linguaLavoro = JobDatabase::OffsetLinguaLavoro(db_);
    // The coil of first-series units: 0 steel, anything else (Null too) copper.
    const auto acciaio = [&generali](const QString& campo) {
        return !generali.isNull(campo) && generali.number(campo) == 0;
    };
    const bool acciaioParete = acciaio(QStringLiteral("TipoTubiPerTarvo_P"));
    const bool acciaioSoffitto = acciaio(QStringLiteral("TipoTubiPerTarvo_S"));

    // One look-up per distinct model: its id, then its price row in the current language.
    QHash<QString, std::optional<catalogo::PrezzoTarvo>> prezziTarvo;
    QHash<QString, std::optional<double>> prezziQuilmen;
    // Returns a copy because a later insertion may move the hash's entries, which would invalidate
    // a reference into it.
    const auto prezzoTarvo = [&](const QString& modello) {
        const auto trovato = prezziTarvo.constFind(modello);
        if (trovato != prezziTarvo.constEnd()) {
            return *trovato;
        }
        std::optional<catalogo::PrezzoTarvo> prezzo;
        if (const std::optional<int> id = catalogo.IdModello(true, modello)) {
            prezzo = catalogo.PrezzoModelloTarvo(*id, lingua_);
        }
        // A failed look-up is stored too, so a model the catalogue does not know is searched for
        // only once.
        prezziTarvo.insert(modello, prezzo);
        return prezzo;
    };
    const auto prezzoQuilmen = [&](const QString& modello) {
        const auto trovato = prezziQuilmen.constFind(modello);
        if (trovato != prezziQuilmen.constEnd()) {
            return *trovato;
        }
        std::optional<double> prezzo;
        if (const std::optional<int> id = catalogo.IdModello(false, modello)) {
            // The result is an optional within an optional: the outer one is empty without a price
            // row, the inner one when the row's price is empty. Both end as no price.
            prezzo = catalogo.PrezzoModelloQuilmen(*id, lingua_).value_or(std::nullopt);
        }
        prezziQuilmen.insert(modello, prezzo);
        return prezzo;
    };

    std::vector<VoceComputo> voci;
    for (const GruppoVentilari& g : gruppi) {
        // A group without a model (Null, empty or blank) is no line.
        if (g.modello.trimmed().isEmpty()) {
            continue;
        }
        QString tubo;
        std::optional<double> prezzo; // none: the model is listed unpriced, at 0
        if (g.serie == SerieTarvo) {
            // Positions are stored as text in the job's language, so the comparison uses that
            // language and not the current one. A position that is not the wall text, an empty one
            // included, takes the ceiling coil.
            const bool parete = JobDatabase::isJobText(g.posizione, 104, linguaLavoro);
            const bool tubiAcciaio = parete ? acciaioParete : acciaioSoffitto;
            tubo = Testo(tubiAcciaio ? 392 : 394);
            if (const std::optional<catalogo::PrezzoTarvo> p = prezzoTarvo(g.modello)) {
                prezzo = tubiAcciaio ? p->tubiAcciaio : p->tubiRame;
            }
        } else {
            // Second-series units have no coil choice and carry the text that first-series units
            // get for copper.
            tubo = Testo(394);
            prezzo = prezzoQuilmen(g.modello);
        }
        // Lines merge on model, series and coil: one model with steel at the wall and copper at the
        // ceiling is two lines, each at its own price.
        const auto voce = std::find_if(voci.begin(), voci.end(), [&](const VoceComputo& v) {
            // The comparison is exact although the sort ignores case: models "AB 1" and "ab 1" end
            // up next to each other but remain two lines.
            return v.nome == g.modello && v.dato3 == g.serie && v.dato4 == tubo;
        });
        if (voce != voci.end()) {
            // Only the count grows. The unit price can stay as first computed, because model,
            // series and coil together determine it.
            voce->conteggio += g.numero;
        } else {
            voci.push_back({g.modello, g.serie, tubo, g.numero, prezzo.value_or(0) * FattoreSconto_});
        }
    }

    Statement riga = db_.prepare(QStringLiteral(
        "INSERT INTO StampaComputo (Tipo, Numero, Dato1, Dato2, Dato3, Dato4) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const VoceComputo& v : voci) {
        // A list price of 200 with a factor of 0.855 is a unit price of 171, and three units make
        // 513. Nothing is rounded before the sum: under a two-decimal pattern three amounts of
        // 1.004 print as 1.00 each and their total as 3.01.
        const double importo = v.conteggio * v.prezzo;
        riga.exec({v.nome, v.conteggio, testoNumero(v.prezzo), testoNumero(importo), v.dato3, v.dato4});
        TotaleNetto_ += importo;
    }
    // Dato4 stays Null in a total row, which keeps it out of the printers that select lines by
    // Dato4. A factor above 1, from a negative discount, also takes the list-price label.
    db_.exec(QStringLiteral("INSERT INTO StampaComputo (Tipo, Dato1, Dato2) VALUES (?, ?, ?)"),
             {Testo(ChiaveVentilari), Testo(FattoreSconto_ >= 1 ? EtichettaListino : EtichettaNetto),
              testoNumero(TotaleNetto_)});
    transazione.commit();
    return true;
}

void ComputoCommerciale::StampaComputoVentilari() {
    // The unit-heater lines: no total, and not the diffusers (their Dato4 holds the series).
    SorgenteRighe righe = SorgenteRighe::leggi(
        db_,
        RigheComputo + QStringLiteral("WHERE Tipo NOT IN (?, ?, ?) AND Dato4 IS NOT NULL AND Dato4 <> ? "
                                      "ORDER BY rowid"),
        {Testo(ChiaveVentilari), Testo(ChiaveDiffusori), Testo(ChiaveGenerale), SerieQuilmen});
    // Happens when no group has a model. The take-off has still written a total of 0, which
    // StampaTotaleNettoVentilari prints.
    if (righe.conta() == 0) {
        return;
    }
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    titolo(402, 12, std::nullopt, 140);
    titolo(403, 11, std::nullopt, 60);
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 30);

    const DefinizioneTabella CellaComputoVentilari = tabella(
        TipoTabella::ComputoVentilari,
        {{Testo(462), 25, valoreCampo(QStringLiteral("Tipo"))},
         {Testo(463), 10, valoreCampo(QStringLiteral("Dato3"))},
         {Testo(464), 20, valoreCampo(QStringLiteral("Dato4"))},
         {intestazionePrezzo(465, SimboloValuta_), 15, valorePrezzo(QStringLiteral("Dato1"), Formattazione_)},
         {Testo(466), 15, valoreCampo(QStringLiteral("Numero"))},
         {intestazionePrezzo(467, SimboloValuta_), 15,
          valorePrezzo(QStringLiteral("Dato2"), Formattazione_)}});
    tabellaNelGruppo(CellaComputoVentilari, std::move(righe));
}

void ComputoCommerciale::stampaTotale(int chiave, bool usp) {
    // The key is a translated text, so a row is found only if the texts' language is still the one
    // in which the take-off wrote it.
    SorgenteRighe righe = SorgenteRighe::leggi(
        db_, RigheComputo + QStringLiteral("WHERE Tipo = ? ORDER BY rowid"), {Testo(chiave)});
    if (righe.conta() == 0) {
        return;
    }
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    // The door units' total is stored under the same key as the grand total, so the key alone
    // cannot tell them apart and the flag decides.
    if (chiave == ChiaveGenerale && !usp) {
        // The grand total stands apart under a heading of its own.
        titolo(772, 12, 240, 60);
        rtf.SetSpace(0, 100);
        rtf.SetSpace(1, 60);
    } else {
        rtf.SetSpace(1, 60);
    }
    const DefinizioneTabella definizione =
        usp ? tabellaTotale(TipoTabella::TotaleUsp, 70, Formattazione_, SimboloValuta_)    // CellaTotaleUsp
            : tabellaTotale(TipoTabella::TotaleNetto, 85, Formattazione_, SimboloValuta_); // CellaTotaleNetto
    tabellaNelGruppo(definizione, std::move(righe));
}

void ComputoCommerciale::StampaTotaleNettoVentilari() {
    stampaTotale(ChiaveVentilari, false);
}

void ComputoCommerciale::StampaTotaleNettoDiffusori() {
    stampaTotale(ChiaveDiffusori, false);
}

void ComputoCommerciale::StampaTotaleNettoGenerale() {
    stampaTotale(ChiaveGenerale, false);
}

// ---------------------------------------------------------------------------------------------------
// Diffusers

bool ComputoCommerciale::CalcolaComputoDiffusori() {
    // Each drawn second-series unit carries one diffuser: the drawn units, not the groups' counts.
    const SorgenteRighe gruppi = SorgenteRighe::leggi(
        db_,
        QStringLiteral("SELECT v.Grandezza AS Grandezza, COUNT(*) AS Quantita FROM DatiVentilari v "
                       "JOIN DatiGraficiVentilari g ON g.ID_Ventilaro = v.ID WHERE v.Serie = ? "
                       "GROUP BY v.Grandezza ORDER BY v.Grandezza"),
        {SerieQuilmen});
    // Returns before anything is written, so the heater lines and their total remain in the table.
    if (gruppi.conta() == 0) {
        return false;
    }
    const int tipo = r_.host().IndiceTipoDiffusore();
    if (tipo < 0 || tipo > 4) {
        // The check before the file choice asks for a diffuser; a run reached without it stops here.
        throw AppError(ErrorCodes::InvalidArgument, Testo(964));
    }
    // The first two types share this text, yet the price is looked up by the type itself, so they
    // can still differ in price.
    const QString testo = Testo(TestiDiffusore[tipo]);

    catalogo::Catalogo catalogo;
    std::vector<VoceComputo> voci;
    for (int i = 0; i < gruppi.conta(); ++i) {
        const QVariant grandezza = gruppi.valore(i, QStringLiteral("Grandezza"));
        // A size without a price row, or with an empty price, is listed at 0.
        std::optional<double> prezzo;
        // Null sizes form a group of their own. Without this test they would convert to 0 and be
        // looked up as size 0.
        if (!grandezza.isNull()) {
            prezzo = catalogo.PrezzoDiffusore(grandezza.toInt(), tipo, lingua_).value_or(std::nullopt);
        }
        // The factor is the one stored by CalcolaComputoVentilari; without that call it would
        // still be the initial 1 and the list prices would stand.
        voci.push_back({testo, TestoValore(grandezza, r_.locale()), SerieQuilmen,
                        gruppi.valore(i, QStringLiteral("Quantita")).toInt(),
                        prezzo.value_or(0) * FattoreSconto_});
    }

    // The table is not emptied here: these rows are added after the heater lines, and the prices
    // have already been read when the transaction opens.
    Transaction transazione(db_);
    Statement riga = db_.prepare(QStringLiteral(
        "INSERT INTO StampaComputo (Tipo, Numero, Dato1, Dato2, Dato3, Dato4) VALUES (?, ?, ?, ?, ?, ?)"));
    double somma = 0;
    for (const VoceComputo& v : voci) {
        const double importo = v.conteggio * v.prezzo;
        riga.exec({v.nome, v.conteggio, testoNumero(v.prezzo), testoNumero(importo), v.dato3, v.dato4});
        somma += importo;
    }
    const QString etichetta = Testo(FattoreSconto_ >= 1 ? EtichettaListino : EtichettaNetto);
    const QString totale = QStringLiteral("INSERT INTO StampaComputo (Tipo, Dato1, Dato2) VALUES (?, ?, ?)");
    db_.exec(totale, {Testo(ChiaveDiffusori), etichetta, testoNumero(somma)});
    // The diffusers' own total is written before this addition and the grand total after it:
    // heaters at 1000 and diffusers at 200 give rows of 200 and 1200.
    TotaleNetto_ += somma;
    db_.exec(totale, {Testo(ChiaveGenerale), etichetta, testoNumero(TotaleNetto_)});
    transazione.commit();
    return true;
}

void ComputoCommerciale::StampaComputoDiffusori() {
    // Heater lines hold a coil text in Dato4 and total rows hold Null, which equals nothing in
    // SQL, so only diffuser lines match.
    SorgenteRighe righe = SorgenteRighe::leggi(
        db_, RigheComputo + QStringLiteral("WHERE Dato4 = ? ORDER BY rowid"), {SerieQuilmen});
    if (righe.conta() == 0) {
        return;
    }
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    titolo(763, 11, 240, 30);
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 60);
    // The size is not printed: the lines share one entry text and differ by price and count.
    const DefinizioneTabella CellaComputoDiffusori = tabella(
        TipoTabella::ComputoDiffusori,
        {{Testo(462), 55, valoreCampo(QStringLiteral("Tipo"))},
         {intestazionePrezzo(465, SimboloValuta_), 15, valorePrezzo(QStringLiteral("Dato1"), Formattazione_)},
         {Testo(768), 15, valoreCampo(QStringLiteral("Numero"))},
         {intestazionePrezzo(467, SimboloValuta_), 15,
          valorePrezzo(QStringLiteral("Dato2"), Formattazione_)}});
    tabellaNelGruppo(CellaComputoDiffusori, std::move(righe));
}

// ---------------------------------------------------------------------------------------------------
// Door air-curtain units

bool ComputoCommerciale::CalcolaComputoUsp() {
    Transaction transazione(db_);
    // Also removes the earlier grand total, whose key the door units' total uses again; if it
    // stayed, the total printer would find two rows.
    db_.exec(QStringLiteral("DELETE FROM StampaComputo"));
    // Computed afresh because FattoreSconto_ is set only by the heater take-off, which is skipped
    // for a job without heater groups.
    const double f = fattoreDelleCaselle();
    const SorgenteRighe gruppi = SorgenteRighe::leggi(
        db_, QStringLiteral("SELECT IDVentilaro, NomeVentilaro, TipoTubi, COUNT(*) AS Quantita FROM DatiUSP "
                            "GROUP BY IDVentilaro, NomeVentilaro, TipoTubi "
                            "ORDER BY IDVentilaro, NomeVentilaro, TipoTubi"));
    if (gruppi.conta() == 0) {
        transazione.commit();
        return false;
    }
    // The door-unit prices of the language, read once; the first row of a model is its price.
    catalogo::Catalogo catalogo;
    const std::vector<catalogo::PrezzoUSP> prezzi = catalogo.PrezziUSP(lingua_);
    // The values point into the vector above, which must stay alive and unchanged as long as this
    // map is used.
    QHash<int, const catalogo::PrezzoUSP*> perModello;
    for (const catalogo::PrezzoUSP& p : prezzi) {
        // QHash replaces the value of an existing key on insert, so without this test the last row
        // of a model would win instead of the first.
        if (!perModello.contains(p.idModello)) {
            perModello.insert(p.idModello, &p);
        }
    }
    // Needed even after a heater section, since a job with door units alone has not read the
    // currency yet. It comes after the empty check, so a job without door units does not depend on
    // it.
    leggiValuta(catalogo);

    Statement riga = db_.prepare(QStringLiteral(
        "INSERT INTO StampaComputo (Tipo, Numero, Dato1, Dato2, Dato4) VALUES (?, ?, ?, ?, ?)"));
    double totale = 0;
    for (int i = 0; i < gruppi.conta(); ++i) {
        const QVariant tubi = gruppi.valore(i, QStringLiteral("TipoTubi"));
        const int conteggio = gruppi.valore(i, QStringLiteral("Quantita")).toInt();
        // A model without a price row, or with an empty price, is listed at 0.
        double prezzo = 0;
        // For a model that is not in the map, value() returns a null pointer and the price stays
        // 0.
        if (const catalogo::PrezzoUSP* p =
                perModello.value(gruppi.valore(i, QStringLiteral("IDVentilaro")).toInt())) {
            // Pipe type 1 takes the first price and any other the second; Null converts to 0 and
            // so counts as other. The coil column of the printer makes the same test, so text and
            // price agree.
            prezzo = (tubi.toInt() == 1 ? p->tubiAll : p->tubiRame).value_or(0) * f;
        }
        const double importo = conteggio * prezzo;
        // Dato4 keeps the pipe type as a number, not as a text, because the printer derives both
        // the unit's name and its coil from it.
        riga.exec({gruppi.valore(i, QStringLiteral("NomeVentilaro")).toString(), conteggio,
                   testoNumero(prezzo), testoNumero(importo), TestoValore(tubi, r_.locale())});
        totale += importo;
    }
    // Unlike the unit heaters' totals, only a factor of exactly 1 is the list price here.
    db_.exec(QStringLiteral("INSERT INTO StampaComputo (Tipo, Dato1, Dato2) VALUES (?, ?, ?)"),
             {Testo(ChiaveGenerale), Testo(f == 1 ? EtichettaListino : EtichettaNetto), testoNumero(totale)});
    transazione.commit();
    return true;
}

void ComputoCommerciale::StampaComputoUsp() {
    // COALESCE keeps lines whose Tipo is Null: a plain comparison with Null is not true in SQL and
    // would drop them from the table while their amounts stay in the total.
    SorgenteRighe righe = SorgenteRighe::leggi(
        db_, RigheComputo + QStringLiteral("WHERE COALESCE(Tipo, '') <> ? ORDER BY rowid"),
        {Testo(ChiaveGenerale)});
    if (righe.conta() == 0) {
        return;
    }
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    titolo(830, 11, 140, 60);
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 60);

    const RegolaValore nome = [](const RigaTabella& riga, const QLocale&) {
        return modCalcoli::FormattaNomeUSP(riga[QStringLiteral("Tipo")].toString(),
                                           riga[QStringLiteral("Dato4")].toInt());
    };
    // Both texts are fetched once, when the rule is built, and not again for each row.
    const RegolaValore batteria = [acciaio = Testo(833), rame = Testo(834)](const RigaTabella& riga,
                                                                            const QLocale&) {
        return riga[QStringLiteral("Dato4")].toInt() == 1 ? acciaio : rame;
    };
    const DefinizioneTabella CellaComputoUsp = tabella(
        TipoTabella::ComputoUsp,
        {{Testo(462), 25, nome},
         {Testo(579), 20, batteria},
         {intestazionePrezzo(465, SimboloValuta_), 15, valorePrezzo(QStringLiteral("Dato1"), Formattazione_)},
         {Testo(461), 10, valoreCampo(QStringLiteral("Numero"))},
         {intestazionePrezzo(467, SimboloValuta_), 15,
          valorePrezzo(QStringLiteral("Dato2"), Formattazione_)}});
    tabellaNelGruppo(CellaComputoUsp, std::move(righe));
}

void ComputoCommerciale::StampaTotaleNettoUsp() {
    // The flag selects the narrower door-unit row and leaves out the grand-total heading.
    stampaTotale(ChiaveGenerale, true);
}
