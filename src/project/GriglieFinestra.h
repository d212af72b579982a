#pragma once

#include <QObject>
#include <QString>

class FinestraLavoro;
class QLabel;
class QPushButton;
class QSqlRecord;
namespace grid {
class DataGrid;
}

// The three data grids under the project window's plan, each in its page frame with its title on the
// left and, for zones and unit heaters, the detail button on the right: the zone grid (page 3), the
// unit-heater grid (page 4) and the pipe grid (page 8). The detail buttons and double clicks open the
// zone and unit-heater forms on the current row; a change of the current cell highlights the row's zone
// (pages 3 and 4) or pipe segment (page 8) on the plan. The window makes one with its frames and owns it.
class GriglieFinestra : public QObject {
    Q_OBJECT
public:
    explicit GriglieFinestra(FinestraLavoro& finestra);

    grid::DataGrid* grdDatiZone() const { return grdDatiZone_; }
    grid::DataGrid* grdDatiVentilari() const { return grdDatiVentilari_; }
    grid::DataGrid* grdDatiTubi() const { return grdDatiTubi_; }
    QLabel* lblDatiZone() const { return lblDatiZone_; }
    QLabel* lblDatiVentilari() const { return lblDatiVentilari_; }
    QLabel* lblDatiTubi() const { return lblDatiTubi_; }
    QPushButton* btnDettaglioZona() const { return btnDettaglioZona_; }
    QPushButton* btnDettaglioTermo() const { return btnDettaglioTermo_; }
    // "Unità di misura" above the pipe grid: the units of its columns.
    QPushButton* btnUnitaDiMisura() const { return btnUnitaDiMisura_; }

    // Binds the grids to the window's data models (after the window is bound to its job).
    void Collega();
    // The captions in the current language.
    void CambiaLingua();
    // Makes the grid's first row current without the highlight a row change brings: the page switch
    // shows the rows as they are, and the page's fill codes hold for every zone.
    void selezionaPrimaRiga(grid::DataGrid* griglia);

    // The drawing id of the zone a grid row change highlighted last; ImpostaZonaEvidenziata names the
    // zone whose highlight the next row change takes away.
    const QString& IdZonaEvidenziata() const { return idZonaEvidenziata_; }
    void ImpostaZonaEvidenziata(const QString& id) { idZonaEvidenziata_ = id; }
    // ID_Tratto of the pipe segment whose lines are highlighted (0 none); after a new network analysis
    // the next pipe-grid row change restores no segment of the old one.
    qint64 IdTrattoEvidenziato() const { return idTrattoEvidenziato_; }
    void AzzeraTrattoEvidenziato() { idTrattoEvidenziato_ = 0; }

    // ---- handlers, as the controls call them
    void btnDettaglioZona_Click();
    void btnDettaglioTermo_Click();
    void grdDatiZone_RowColChange();
    void grdDatiVentilari_RowColChange();
    void grdDatiTubi_RowColChange();

private:
    void evidenziaZona(grid::DataGrid* griglia);
    // The DatiGenerali row as the window's model holds it after reading it again.
    QSqlRecord rigaGenerale() const;
    // The current row a detail opens: the one row of a one-row table, else the grid's current row
    // (the first when none is current, as a data control always stands on a row).
    int rigaDettaglio(grid::DataGrid* griglia);
    bool scriviCorrezione(int riga, const QString& campo, const QString& testo);

    FinestraLavoro& f_;
    QString idZonaEvidenziata_;
    qint64 idTrattoEvidenziato_ = 0;
    grid::DataGrid* grdDatiZone_ = nullptr;
    grid::DataGrid* grdDatiVentilari_ = nullptr;
    grid::DataGrid* grdDatiTubi_ = nullptr;
    QLabel* lblDatiZone_ = nullptr;
    QLabel* lblDatiVentilari_ = nullptr;
    QLabel* lblDatiTubi_ = nullptr;
    QPushButton* btnDettaglioZona_ = nullptr;
    QPushButton* btnDettaglioTermo_ = nullptr;
    QPushButton* btnUnitaDiMisura_ = nullptr;
};
