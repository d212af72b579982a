#pragma once

#include "reports/TabelleRelazione.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class Database;
class Progress;
class ReportHost;
class cRTF;

// One report run: the open writer, the project window it is about, the job database on the window's
// connection and the locale its numbers are written in; and the table in progress. The report families
// write through it, and through it report how far they are (a zone page, a table row) to the run's
// progress, which may stop them there.
class Relazione {
public:
    // Without `progress` the run reports nowhere and is never stopped.
    Relazione(cRTF& rtf, ReportHost& host, std::shared_ptr<Database> db, QLocale locale,
              Progress* progress = nullptr);
    ~Relazione();
    Relazione(const Relazione&) = delete;
    Relazione& operator=(const Relazione&) = delete;

    cRTF& rtf() { return rtf_; }
    ReportHost& host() { return host_; }
    Database& db() { return *db_; }
    const QLocale& locale() const { return locale_; }

    // One more piece of the report is written (a zone page, a table row): the progress moves on, and a
    // run the user stopped ends here with ProgressCancelled.
    void Avanza();
    // The pieces written so far (page headers, paragraphs, cells): a family that added none had nothing
    // to print.
    int ContenutiScritti() const { return contenuti_; }

    // The page header and footer of the current section: "Rif. " and the caption at the left, the title
    // at the right margin, a thin rule below; "Pag. " and the page number centred, a rule above.
    void ScriviIntestazionePagina(const QString& titolo);
    // The start of a paragraph in Arial: alignment, colour (1 to 16), size and bold; the caller ends it.
    void ScriviParagrafo(const QString& testo, std::int16_t dimensione, bool grassetto, std::int32_t colore,
                         std::int16_t allineamento);
    // The contents of one table cell, in a group of its own so its font stays inside the cell.
    void ScriviCella(const QString& testo, double dimensione, std::int16_t allineamento, bool grassetto);

    // Writes a table: its type becomes TipoTabella, its rows the table's source, and the writer's cells
    // come back through rtf_OnCell. A table of fewer than two columns writes nothing.
    void CreaTabella(const DefinizioneTabella& tabella, SorgenteRighe righe);

    // The writer's OnCell event: passed to the cell writer of the type in TipoTabella.
    void rtf_OnCell(std::int16_t PrecnRow, std::int16_t nRow, std::int16_t nCell, bool& Cancel);

    TipoTabella tipoTabella() const { return tipoTabella_; }

private:
    struct TabellaInCorso {
        DefinizioneTabella definizione;
        SorgenteRighe righe;
        int corrente = 0; // the source's current row
    };
    // The cell-writer protocol of the tables with a header row, and of the one-row tables.
    void cellaConIntestazione(TabellaInCorso& t, std::int16_t PrecnRow, std::int16_t nRow, std::int16_t nCell,
                              bool& Cancel);
    void cellaUnaRiga(TabellaInCorso& t, std::int16_t nRow, std::int16_t nCell, bool& Cancel);
    void spaziatura(const DefinizioneTabella& d);

    cRTF& rtf_;
    ReportHost& host_;
    std::shared_ptr<Database> db_;
    QLocale locale_;
    Progress* progress_ = nullptr;
    int contenuti_ = 0;
    TipoTabella tipoTabella_ = TipoTabella::Nessuna;
    std::map<TipoTabella, TabellaInCorso> tabelle_;
};
