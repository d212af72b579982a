#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Database;

// The report tables. Every table of a report is written cell by cell through the RTF writer's OnCell
// event from a source of rows read in full beforehand (so its row count is known); what a table shows
// is a declarative list of columns, one per table type, under the name its cell writer has always had
// (CellaZone, CellaVentilari, ...). One protocol turns a column list and its rows into the cells.

// The table types. The numbers are the ones the reports have always used; 4, 8, 9, 11 and 12 are not
// assigned.
enum class TipoTabella : std::int16_t {
    Nessuna = 0,
    Zone = 1,
    Ventilari = 2,
    Strutture = 3,
    Tratti = 5,
    Bilanciamento = 6,
    ComputoTubazioni = 7,
    ComputoVentilari = 10,
    TotaleNetto = 13,
    ValvoleAttacchi = 14,
    ComputoDiffusori = 15,
    Usp = 16,
    ComputoUsp = 17,
    TotaleUsp = 18,
};

// The rows of a table, read whole: field names and one list of values per row, in the order the query
// gave them.
class SorgenteRighe {
public:
    SorgenteRighe() = default;
    SorgenteRighe(QStringList campi, std::vector<QVariantList> righe);

    // Every row of a query; the values are bound, never pasted into the SQL.
    static SorgenteRighe leggi(Database& db, const QString& sql, const QVariantList& valori = {});

    int conta() const { return static_cast<int>(righe_.size()); }
    const QStringList& campi() const { return campi_; }
    // The field of a row by name (without regard to case); a name the source lacks reads as Null.
    QVariant valore(int riga, const QString& campo) const;
    // The same by the column's index (-1 for a name the source lacks, read as Null).
    int indice(const QString& campo) const;
    QVariant valore(int riga, int colonna) const;

private:
    QStringList campi_;
    QHash<QString, int> indici_; // by the names folded to lower case
    std::vector<QVariantList> righe_;
};

// One row of a source, as a value rule sees it.
class RigaTabella {
public:
    RigaTabella(const SorgenteRighe& sorgente, int riga) : sorgente_(sorgente), riga_(riga) {}
    QVariant operator[](const QString& campo) const { return sorgente_.valore(riga_, campo); }
    const SorgenteRighe& sorgente() const { return sorgente_; }
    int riga() const { return riga_; }

private:
    const SorgenteRighe& sorgente_;
    int riga_;
};

// How a data cell gets its text from its row; the locale is the report's.
using RegolaValore = std::function<QString(const RigaTabella& riga, const QLocale& locale)>;

// The value rules every table uses: the field as it is stored (a number in its general form with the
// locale's separator), or a number under a pattern of `decimali` places. A Null prints as the empty
// text under both.
RegolaValore valoreCampo(const QString& campo);
RegolaValore valoreFormato(const QString& campo, int decimali);

// One column: its header, width, value rule and the look of its data cells.
struct ColonnaTabella {
    QString intestazione;          // the header text, in the report's language
    std::int16_t larghezza = 0;    // in percent of the printable width
    RegolaValore valore;           // the data cell's text; none: the cell stays empty
    std::int16_t allineamento = 2; // 0 left, 1 right, 2 centred, 3 justified
    double dimensione = 8;         // points
    bool grassetto = false;
};

// A table type: its columns and the look shared by its cells.
struct DefinizioneTabella {
    TipoTabella tipo = TipoTabella::Nessuna;
    std::vector<ColonnaTabella> colonne;
    bool bordi = true;
    // Header cells: this size, bold, centred.
    double dimensioneIntestazione = 9;
    // The spacing each cell sets before writing its text (none when empty).
    std::optional<std::int16_t> spazioPrima = 40;
    std::optional<std::int16_t> spazioDopo = 40;
    // A one-row table (the net totals): no header, the first row of the source written in row 1, and the
    // table ends there.
    bool unaRiga = false;

    QVector<std::int16_t> larghezze() const;
};

// The right edges, in twips, that a list of widths gives over the printable width: each edge the
// previous one plus the width's share, rounded half to even after each addition.
QVector<int> bordiColonne(const QVector<std::int16_t>& larghezze, int larghezzaCarta = 9638);
