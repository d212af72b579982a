#pragma once

#include "platform/grid/DataGrid.h"
#include "zonedata/RowBinding.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QComboBox;
class QFrame;
class QGroupBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QSqlRecord;
class QVBoxLayout;
class RowBinding;
class RowCursor;
class sdBar;
namespace catalogo {
class Catalogo;
struct VoceCombo;
} // namespace catalogo
namespace grid {
class DataCombo;
class EditableRows;
} // namespace grid

// The zone form: one zone's description, room height and temperature, volume, and the way its heat
// demand is obtained (a known value, a share of the building total by volume or by percentage, or the
// simplified calculation). It works on the zone's DatiZone row through its own row binding and on the
// caller's zone rows through a cursor, so that the caller's grid follows every write and move.
//
// Calling protocol: SetDataZone (the caller's zone model and its current row), NomeProgetto,
// FabbisognoTotale, idZona (the ID of the current row), then show the form modally; afterwards read
// FabbisognoLocale, the building total as the splits left it. Showing the form loads it; its first
// activation loads the zone. Closing it (close box, Esc, Esci) always closes, after committing.
class mDatiZona : public QDialog {
    Q_OBJECT
public:
    explicit mDatiZona(QWidget* parent = nullptr);
    ~mDatiZona() override;

    // ---- members of the calling protocol
    void setNomeProgetto(const QString& percorso) { nomeProgetto_ = percorso; }
    void setIdZona(qint64 id) { idZona_ = id; }
    qint64 idZona() const { return idZona_; }
    // The building total in and out: one stored value.
    void setFabbisognoTotale(double watt) { fabbisogno_ = watt; }
    double FabbisognoLocale() const { return fabbisogno_; }
    // The caller's zone model (not owned; on the job's connection), its current row, and the grid's
    // selection that follows the form's moves (may be null).
    void SetDataZone(QSqlQueryModel* zone, int rigaCorrente, QItemSelectionModel* selezione = nullptr);

    // While the form is loaded: its own binding of the zone row and the cursor on the caller's rows.
    RowBinding* dbDatiZona() const { return dbDatiZona_.get(); }
    RowCursor* DataZoneChiamante() const { return dataZoneChiamante_.get(); }
    // The shown zone's building elements, as the element grid shows and edits them.
    grid::EditableRows* dbCalcSemplificato() const { return dbCalcSemplificato_.get(); }

    // ---- handlers, as the controls call them
    // Esc asks to close, as the close box does.
    void reject() override;
    void OptCalcOption_Click(int Index);
    void tlbOpzioni_BtnClick(qint16 Indexbtn, const QString& chiave);
    void cmbAltezzaZona_Click(int indice);
    void cmbAltezzaZona_LostFocus();
    void txtFabbisognoTotale_LostFocus();
    void txtFabbisognoTotale1_LostFocus();
    void txtPercentuale_LostFocus();
    void cmdAggiornaSemplificato_Click();
    // The element grid's moments: its column set-up, a pick in the element drop-down on a row, a row
    // about to be written, rows about to be deleted (false keeps them).
    void grdCalcoloSemplificato_ImpostaColonne();
    void cmbDropDownStruttura_Scelta(int riga);
    void grdCalcoloSemplificato_PrimaDiScrivere(QSqlRecord& riga);
    bool grdCalcoloSemplificato_PrimaDiEliminare(const QList<int>& righe);

    // ---- controls, for the tests
    sdBar* tlbOpzioni = nullptr;
    QLabel* lblDatiGenerali = nullptr;
    QLabel* lblNumeroZona = nullptr;
    QLineEdit* txtDescrizioneZona = nullptr;
    QLabel* lblSupPiantaZona = nullptr;
    QLabel* lblLatoXZona = nullptr;
    QLabel* lblLatoYZona = nullptr;
    QComboBox* cmbAltezzaZona = nullptr;
    QLabel* lblVolume = nullptr;
    QComboBox* cmbTemperaturaAmbiente = nullptr;
    QLabel* lblFabbisognoZona = nullptr;
    QGroupBox* frmTipoCalcolo = nullptr;
    QFrame* frmOpzioni = nullptr;
    std::array<QRadioButton*, 4> OptCalcOption{};
    std::array<QFrame*, 4> frmOpzioniCalcolo{};
    QLineEdit* txtFabbisognoDellaZona = nullptr;
    QLineEdit* txtFabbisognoTotale = nullptr;
    QLabel* lblVolumeZona = nullptr;
    QLabel* lblSommaVolumi = nullptr;
    QLineEdit* txtFabbisognoTotale1 = nullptr;
    QLineEdit* txtPercentuale = nullptr;
    QLabel* lblSommaPercentuali = nullptr;
    grid::DataGrid* grdCalcoloSemplificato = nullptr;
    grid::DataCombo* cmbDropDownStruttura = nullptr;
    grid::DataCombo* cmbDropDownCoeffEsp = nullptr;
    QPushButton* cmdAggiornaSemplificato = nullptr;
    QLineEdit* txtSPianta = nullptr;
    QLineEdit* txtAltezza = nullptr;
    grid::DataCombo* cmbRicambi = nullptr;
    QLineEdit* txtDT = nullptr;
    QLabel* lblTotZona = nullptr;
    QLabel* Label34 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void costruisci();
    void costruisciZona(QWidget* corpo, QVBoxLayout* colonna);
    void costruisciMetodi(QWidget* corpo, QVBoxLayout* colonna);
    void costruisciSemplificato(QFrame* f);
    // The boxes checked or acting when they are left, and the inputs of the units' results.
    void collegaCampi();
    void Form_Load();
    void caricaListeArchivio();
    // The zone row's fields and the controls that edit or show them.
    QList<RowBinding::Campo> campiZona();
    void Form_Activate();
    void scarica();
    // Runs a handler as one command: a failure is shown with its number and message and ends it; a
    // handler reached while another runs (focus moving during a command) does nothing.
    void comando(const std::function<void()>& corpo);

    // ---- the zone (loading, volume, commit)
    void CaricaDatiZona();
    void AggiornaVolume();
    // Whether the room height shown must be corrected before the form is left: told to the user.
    bool AltezzaDaCorreggere();
    bool ValidaFabbisognoZona();
    // The zone's temperature or demand changed: its unit groups lose their results.
    void ingressoVentilariCambiato();
    // The check of a building-total box on leaving it or on a split: a refused text is told, the box
    // shows the stored total again, and false is given.
    bool totaleAccettato(QLineEdit* casella);
    // Commits the zone row (with fields written directly, when given).
    void salvaZona(const QList<QPair<QString, QVariant>>& campi = {});
    void muovi(bool avanti);
    // Opens the copy dialog on this zone; gives its ChiusoConOK.
    bool ApriCopiaDati();

    // ---- the demand methods and the building split
    void sceltaMetodo(int Index);
    void selezionaOpzione(int k);
    bool ForzaRipartizioneVolume();
    bool ForzaRipartizionePercentuale();
    bool forzaRipartizione(int codice, int opzione);
    void AnnullaRipartizioneEdificio();
    void ConfermaFabbisognoTotale();
    void confermaTotaleVolume();
    void confermaTotalePercentuale();
    // False when the user keeps the demands the split would replace: nothing is split.
    bool RipartisciPerVolume();
    void CalcolaFabbisognoPercentuale();
    void MostraSommaPercentuali();
    void MostraSommaVolumi();
    bool zonaUno() const;

    // ---- the simplified calculation
    void CalcolaFabbisognoSemplificato();
    // The switch to the simplified method: the demand from the zone's rows, 0 (told) without rows.
    void passaAlSemplificato();
    void adattaColonneElementi();
    // The element grid's hooks: its drop-downs, picks, writes and deletions, typed exposures, notes.
    void collegaElementi();
    // A text typed as an element's exposure that names no entry: a factor within the list's is taken.
    grid::DataGrid::VoceLibera voceDigitata(const QString& campo, const QString& testo) const;
    // Why an element's heat loss is empty, shown in its cell.
    QString notaElemento(int riga, const QString& colonna) const;

    // Members of the calling protocol.
    QString nomeProgetto_;
    qint64 idZona_ = 0;
    double fabbisogno_ = 0;
    QPointer<QSqlQueryModel> zoneChiamante_;
    int rigaChiamante_ = -1;
    QPointer<QItemSelectionModel> selezioneChiamante_;

    // State of one showing.
    bool caricato_ = false;
    bool primaAttivazione_ = false;
    bool datiCaricati_ = false;
    bool occupato_ = false;

    // Declared before the models that read from them, so that they go after them.
    std::shared_ptr<Database> lavoro_;
    std::unique_ptr<catalogo::Catalogo> archivio_;
    std::unique_ptr<RowBinding> dbDatiZona_;
    std::unique_ptr<RowCursor> dataZoneChiamante_;
    std::unique_ptr<grid::EditableRows> dbCalcSemplificato_;
    std::unique_ptr<QSqlQueryModel> dbArchivioStruttura_;
    std::unique_ptr<QSqlQueryModel> dbCoeffEsposizione_;
    std::unique_ptr<QSqlQueryModel> dbDatiArchivio_;
    // The element and exposure lists in the job's language, as the drop-downs show them.
    std::vector<catalogo::VoceCombo> listaStrutture_;
    std::vector<catalogo::VoceCombo> listaEsposizioni_;
};
