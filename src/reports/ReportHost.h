#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class Database;

// The project window as the reports and the print dialog see it. Reports read the job through the
// window's own connection and reach the window for nothing else than what is listed here; they move no
// grid. The project window implements it through a host object; tests use a plain struct.
class ReportHost {
public:
    virtual ~ReportHost() = default;

    // The window's caption: the job folder's name. It names the report file and heads every page.
    virtual QString Caption() const = 0;
    // The job folder, with a final '/'.
    virtual QString NomeDirLavoro() const = 0;
    // The job database's path.
    virtual QString NomeFileLavoro() const = 0;
    // The main and unit-heater drawing databases, without extension.
    virtual QString NomeDBGraficoMAIN() const = 0;
    virtual QString NomeDBGraficoTERMO() const = 0;
    // The job database on the window's connection.
    virtual std::shared_ptr<Database> database() const = 0;

    // Switches the zone highlighting of the window's grids on or off; gives the state it had.
    virtual bool ImpostaEvidenziaZona(bool attiva) = 0;

    // The job's background option (1 none, 2 raster picture, 3 vector drawing) and its file.
    virtual std::int16_t GetOpzioneSfondo() const = 0;
    virtual QString GetNomeFileSfondo() const = 0;

    // The selected indexes of the general-data page's combos, read live (-1: none selected):
    // wall units (0 first series steel, 1 copper), ceiling units (0 steel, 1 copper, 2 second series)
    // and the second series' diffuser (0 to 4).
    virtual int IndiceParete() const = 0;
    virtual int IndiceSoffitto() const = 0;
    virtual int IndiceTipoDiffusore() const = 0;

    // The ids the drawing databases gave to the symbol blocks.
    virtual QString IDBloccoTermostriscia() const = 0;
    virtual QString IDBloccoVentorSoffitto() const = 0;
    virtual QString IDBloccoVentorSoffittoTarvo() const = 0;
    virtual QString IDBloccoVentorParete() const = 0;
    virtual QString IDBloccoAttacco() const = 0;
    virtual QString IDBloccoPilastro() const = 0;
    virtual QString IDBloccoCentrale() const = 0;
    // The door units' block in the unit-heater drawing (empty for a job converted without it).
    virtual QString IDBloccoVentorUSP() const = 0;

    // The plan as the window's drawing shows it now, at the view's size.
    virtual QImage VistaDisegno() const = 0;

    // Puts the window's zone grid back on its first row (when it has rows).
    virtual void ZonePrimaRiga() = 0;
};

// Switches the window's zone highlighting off for as long as it lives, and gives it back however the
// scope ends.
class EvidenziaZonaSospesa {
public:
    explicit EvidenziaZonaSospesa(ReportHost& host) : host_(host), prima_(host.ImpostaEvidenziaZona(false)) {}
    ~EvidenziaZonaSospesa() { host_.ImpostaEvidenziaZona(prima_); }
    EvidenziaZonaSospesa(const EvidenziaZonaSospesa&) = delete;
    EvidenziaZonaSospesa& operator=(const EvidenziaZonaSospesa&) = delete;

private:
    ReportHost& host_;
    bool prima_;
};
