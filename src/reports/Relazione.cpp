/*
 * Feeds text, page headers and table cells to an RTF writer and counts what it has fed. Tables
 * work by callback: CreaTabella stores the definition and the rows under the table's type, then
 * starts the writer, which asks for its cells through rtf_OnCell; the stored table of the current
 * type goes to one of two cell writers, which set Cancel to end it. The row cursor lives in that
 * stored entry between callbacks, so the entry must be complete before the writer starts.
 */
#include "reports/Relazione.h"

#include "core/Progress.h"
#include "core/cRTF.h"
#include "core/modLingua.h"
#include "reports/ReportHost.h"

using modLingua::Testo;

Relazione::Relazione(cRTF& rtf, ReportHost& host, std::shared_ptr<Database> db, QLocale locale,
                     Progress* progress)
    : rtf_(rtf), host_(host), db_(std::move(db)), locale_(std::move(locale)), progress_(progress) {
    // The lambda holds this object's address, so the object cannot be copied, and the destructor
    // takes the handler off a writer that lives longer.
    rtf_.OnCell = [this](std::int16_t PrecnRow, std::int16_t nRow, std::int16_t nCell, bool& Cancel) {
        rtf_OnCell(PrecnRow, nRow, nCell, Cancel);
    };
}

Relazione::~Relazione() {
    rtf_.OnCell = nullptr;
}

void Relazione::Avanza() {
    if (progress_) {
        progress_->step();
    }
}

void Relazione::ScriviIntestazionePagina(const QString& titolo) {
    // A page header counts as content: a family that writes only this no longer looks empty to a
    // caller comparing ContenutiScritti.
    ++contenuti_;
    // Header: the job at the left, the section's title at the right margin, then an empty 4-point line
    // whose bottom border draws the rule.
    rtf_.StartHeaderFooter(0, 0);
    rtf_.Section(0);
    rtf_.SetFont(0, 8, false, false, false, false);
    rtf_.InsertTab(2, rtf_.PaperWidth());
    rtf_.TextAdd(Testo(577) + host_.Caption());
    rtf_.SendTab();
    rtf_.TextAdd(titolo);
    rtf_.NewLine(false);
    rtf_.SetFont(0, 4, false, false, false, false);
    rtf_.AddBorder(3);
    rtf_.NewLine(false);
    rtf_.Section(1);
    rtf_.EndHeaderFooter();

    // Footer: a rule above, then the page number centred.
    rtf_.StartHeaderFooter(1, 0);
    rtf_.AddBorder(1);
    rtf_.Section(0);
    rtf_.SetFont(0, 4, false, false, false, false);
    rtf_.NewLine(false);
    rtf_.SetFont(0, 8, false, false, false, false);
    rtf_.InsertTab(1, static_cast<std::int16_t>(rtf_.PaperWidth() / 2));
    rtf_.SendTab();
    rtf_.TextAdd(Testo(578));
    rtf_.PageNumber();
    rtf_.NewLine(false);
    rtf_.Section(1);
    rtf_.EndHeaderFooter();
}

void Relazione::ScriviParagrafo(const QString& testo, std::int16_t dimensione, bool grassetto,
                                std::int32_t colore, std::int16_t allineamento) {
    ++contenuti_;
    rtf_.Alignment(allineamento);
    rtf_.SetForeColor(colore);
    rtf_.SetFont(0, dimensione, grassetto, false, false, false);
    rtf_.TextAdd(testo);
}

void Relazione::ScriviCella(const QString& testo, double dimensione, std::int16_t allineamento,
                            bool grassetto) {
    ++contenuti_;
    rtf_.Alignment(allineamento);
    rtf_.Section(0);
    rtf_.SetFont(0, dimensione, grassetto, false, false, false);
    rtf_.TextAdd(testo);
    rtf_.Section(1);
}

void Relazione::CreaTabella(const DefinizioneTabella& tabella, SorgenteRighe righe) {
    tipoTabella_ = tabella.tipo;
    // An entry of the same type is reused with definition, rows and cursor all replaced, so a
    // second table of that type starts at its first row again.
    TabellaInCorso& t = tabelle_[tabella.tipo];
    t.definizione = tabella;
    t.righe = std::move(righe);
    t.corrente = 0;
    // The writer writes nothing for a table of fewer than two columns.
    rtf_.CreateTable(tabella.larghezze(), tabella.bordi, false);
}

void Relazione::rtf_OnCell(std::int16_t PrecnRow, std::int16_t nRow, std::int16_t nCell, bool& Cancel) {
    const auto t = tabelle_.find(tipoTabella_);
    if (t == tabelle_.end()) {
        return;
    }
    // Progress moves at the first column, so by rows, the header row included; a user's stop
    // leaves from here as an exception, through the writer's CreateTable.
    if (nCell == 1) {
        Avanza();
    }
    if (t->second.definizione.unaRiga) {
        cellaUnaRiga(t->second, nRow, nCell, Cancel);
    } else {
        cellaConIntestazione(t->second, PrecnRow, nRow, nCell, Cancel);
    }
}

void Relazione::spaziatura(const DefinizioneTabella& d) {
    // An unset spacing leaves the writer's current one in force.
    if (d.spazioPrima) {
        rtf_.SetSpace(0, *d.spazioPrima);
    }
    if (d.spazioDopo) {
        rtf_.SetSpace(1, *d.spazioDopo);
    }
}

void Relazione::cellaConIntestazione(TabellaInCorso& t, std::int16_t PrecnRow, std::int16_t nRow,
                                     std::int16_t nCell, bool& Cancel) {
    const DefinizioneTabella& d = t.definizione;
    const int colonna = nCell - 1;
    if (colonna < 0 || colonna >= static_cast<int>(d.colonne.size())) {
        return;
    }
    const ColonnaTabella& c = d.colonne[static_cast<size_t>(colonna)];
    if (nRow == 1) {
        spaziatura(d);
        ScriviCella(c.intestazione, d.dimensioneIntestazione, 2, true);
        return;
    }
    if (t.righe.conta() == 0) {
        // A source without rows: the header and one row of empty cells.
        Cancel = true;
        return;
    }
    // Row 2 shows the first row; each later row moves on at its first cell.
    if (PrecnRow != nRow && PrecnRow != 1) {
        // From row 2 to row 3 PrecnRow is 2 and nRow 3, so corrente goes from 0 to 1; from row 1
        // to row 2 PrecnRow is 1 and it stays 0; inside a row both are equal.
        ++t.corrente;
    }
    // Guards the read below should a row past the last be asked for.
    if (t.corrente >= t.righe.conta()) {
        Cancel = true;
        return;
    }
    spaziatura(d);
    const QString testo = c.valore ? c.valore(RigaTabella(t.righe, t.corrente), locale_) : QString();
    ScriviCella(testo, c.dimensione, c.allineamento, c.grassetto);
    // The header takes row 1, so three source rows end at the last cell of table row 4.
    if (colonna == static_cast<int>(d.colonne.size()) - 1 && nRow == t.righe.conta() + 1) {
        Cancel = true;
    }
}

// Uses the first source row alone. Without rows the cells stay unwritten, yet the last column
// still cancels, so the table ends after one row either way.
void Relazione::cellaUnaRiga(TabellaInCorso& t, std::int16_t nRow, std::int16_t nCell, bool& Cancel) {
    const DefinizioneTabella& d = t.definizione;
    const int colonna = nCell - 1;
    if (colonna < 0 || colonna >= static_cast<int>(d.colonne.size())) {
        Cancel = true;
        return;
    }
    const ColonnaTabella& c = d.colonne[static_cast<size_t>(colonna)];
    if (nRow == 1 && t.righe.conta() > 0) {
        spaziatura(d);
        const QString testo = c.valore ? c.valore(RigaTabella(t.righe, 0), locale_) : QString();
        ScriviCella(testo, c.dimensione, c.allineamento, c.grassetto);
    }
    // The table is this one row.
    if (colonna == static_cast<int>(d.colonne.size()) - 1) {
        Cancel = true;
    }
}
